/*
 * Reads a card's image through one held handle. The steps run in order: open, lock, measure, read,
 * close, and each path that got a handle closes it before returning. A failure ends up in the
 * result's fields, where a missing file, a file in use and a failed read stay distinct.
 */
#include "cards/card_image_read.h"

#include "cards/card_file.h"
#include "image/image_format.h"
#include "image/image_platform.h"

namespace brenvola {

namespace {

std::string FolderOf(const std::string& path) {
    // The separator is kept, so an image in the root gives "/" and not an empty path.
    const std::size_t end = path.find_last_of(ImagePathSeparators);
    return end == std::string::npos ? std::string(".") : path.substr(0, end + 1);
}

} // namespace

CardImageRead ReadCardImage(const std::string& imagePath) {
    CardImageRead read;
    bool writable = true;
    ImageError writeError;
    ImageError error;
    const ImageHoldHandle handle =
        ImagePlatformOpenHold(imagePath.c_str(), writable, writeError, error);
    if (handle == NoHoldHandle) {
        // A missing image is not reported as an error; writable then tells whether the folder
        // would take a new file.
        if (error.kind == ImageErrorKind::Missing) {
            read.writable = CardFolderWritable(FolderOf(imagePath));
            return read;
        }
        // A link whose target is gone counts as no file, yet its error is still passed on.
        read.exists = error.kind != ImageErrorKind::LinkTargetMissing;
        read.error = error;
        read.inUse = error.kind == ImageErrorKind::InUse;
        return read;
    }
    read.exists = true;
    read.writable = writable;
    // Only a lock held elsewhere stops the read; with another outcome it goes on, even without the
    // lock.
    if (ImagePlatformTryLock(handle, error) == ImageLockTry::HeldElsewhere) {
        // Another run holds it for a read-modify-write: what it holds is about to change.
        read.inUse = true;
        ImagePlatformCloseHold(handle);
        return read;
    }
    bool stillNamed = true;
    read.error = ImagePlatformHeldFile(imagePath.c_str(), handle, stillNamed, read.size);
    if (!read.error.Failed()) {
        // Filled with zeros beforehand, so a 100-byte file gives ImageSize bytes, zero from offset
        // 100, with length 100.
        read.image.assign(ImageSize, 0x00);
        const long got = ImagePlatformReadHeld(handle, read.image.data(), ImageSize, read.error);
        if (got < 0) {
            read.image.clear();
        } else {
            read.length = static_cast<std::size_t>(got);
        }
    }
    ImagePlatformCloseHold(handle); // releases the lock if it was taken
    return read;
}

} // namespace brenvola
