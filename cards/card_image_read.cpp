#include "cards/card_image_read.h"

#include <cerrno>

#include "cards/card_file.h"
#include "image/image_file.h"
#include "image/image_platform.h"

namespace brenvola {

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t end = path.find_last_of(ImagePathSeparators);
    return end == std::string::npos ? std::string(".") : path.substr(0, end + 1);
}

// The image layer's own numbers for what is not a system error.
ImageError ErrorOfOpen(int error) {
    switch (error) {
    case ImageNotRegularFile:
        return ImageError{ImageErrorKind::NotRegularFile, 0};
    case ImageLinkTargetMissing:
        return ImageError{ImageErrorKind::LinkTargetMissing, 0};
    case ImageFolderMissing:
        return ImageError{ImageErrorKind::FolderMissing, 0};
    case ImageEmptyName:
        return ImageError{ImageErrorKind::EmptyName, 0};
    default:
        return ImageErrorFromCode(error);
    }
}

} // namespace

CardImageRead ReadCardImage(const std::string& imagePath) {
    CardImageRead read;
    bool writable = true;
    int writeError = 0;
    const ImageHoldHandle handle = ImagePlatformOpenHold(imagePath.c_str(), writable, writeError);
    if (handle == NoHoldHandle) {
        const int error = errno;
        if (error == ENOENT) {
            read.writable = CardFolderWritable(FolderOf(imagePath));
            return read;
        }
        read.exists = error != ImageLinkTargetMissing;
        read.error = ErrorOfOpen(error);
        read.inUse = read.error.kind == ImageErrorKind::InUse;
        return read;
    }
    read.exists = true;
    read.writable = writable;
    if (ImagePlatformTryLock(handle) == ImageLockTry::HeldElsewhere) {
        // Another run holds it for a read-modify-write: what it holds is about to change.
        read.inUse = true;
        ImagePlatformCloseHold(handle);
        return read;
    }
    bool stillNamed = true;
    if (ImagePlatformHeldFile(imagePath.c_str(), handle, stillNamed, read.size)) {
        read.error = ImageErrorFromCode(errno);
        ImagePlatformCloseHold(handle);
        return read;
    }
    read.image.assign(ImageSize, 0x00);
    const long got = ImagePlatformReadHeld(handle, read.image.data(), ImageSize);
    if (got < 0) {
        read.error = ImageErrorFromCode(errno);
        read.image.clear();
    } else {
        read.length = static_cast<std::size_t>(got);
    }
    ImagePlatformCloseHold(handle);
    return read;
}

} // namespace brenvola
