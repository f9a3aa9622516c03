// The hold of an image by one run of a program that rewrites it: the order
// of the steps, the same on every system; the system's calls are in the
// platform file.

#include "image/image_hold.h"

#include "common/interruption.h"
#include "image/image_platform.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace brenvola {

namespace {

// Between two tries of a lock that another holder has.
constexpr int LockPollMs = 10;

// Names tried for a new image's temporary file before giving up.
constexpr int TempNameTries = 100;

using Clock = std::chrono::steady_clock;

// The lock, tried until it is taken, the deadline passes or an interruption
// comes. A file system that offers no locks at all is written without one.
ImageError WaitForLock(ImageHoldHandle handle, Clock::time_point deadline) {
    for (;;) {
        ImageError error;
        switch (ImagePlatformTryLock(handle, error)) {
        case ImageLockTry::Taken:
        case ImageLockTry::NotSupported:
            return ImageOk;
        case ImageLockTry::Failed:
            return error;
        case ImageLockTry::HeldElsewhere:
            break;
        }
        if (InterruptionRequested()) {
            return ImageErrorFromCode(EINTR);
        }
        if (Clock::now() >= deadline) {
            return ImageErrorFromCode(EBUSY);
        }
        ImagePlatformSleepMs(LockPollMs);
    }
}

// A name in path's folder for a new image's file until it is whole:
// ".BRENVOLA.E2P.<number>.new" beside "BRENVOLA.E2P".
std::string TempPathBeside(const std::string& path, int attempt) {
    const std::size_t cut = path.find_last_of(ImagePathSeparators);
    const std::size_t nameStart = cut == std::string::npos ? 0 : cut + 1;
    const auto ticks = static_cast<unsigned long long>(Clock::now().time_since_epoch().count());
    return path.substr(0, nameStart) + "." + path.substr(nameStart) + "." +
           std::to_string((ticks + static_cast<unsigned long long>(attempt)) % 1000000000ULL) +
           ".new";
}

// Clears bytes that held a PIN and a password. The compiler may not drop
// the memset: the empty assembly after it may read the bytes.
void Wipe(std::uint8_t* bytes, std::size_t count) {
#if defined(__GNUC__)
    std::memset(bytes, 0, count);
    __asm__ __volatile__("" : : "r"(bytes) : "memory");
#else
    volatile std::uint8_t* p = bytes;
    for (std::size_t i = 0; i < count; ++i) {
        p[i] = 0;
    }
#endif
}

} // namespace

ImageError HeldImage::Identity(ImageFileIdentity& identity) const {
    if (handle_ == NoHoldHandle) {
        identity = saved_;
        return savedKnown_ ? ImageOk : ImageErrorFromCode(EBADF);
    }
    return ImagePlatformHeldIdentity(handle_, identity);
}

HeldImage::~HeldImage() {
    Release();
}

ImageError HeldImage::Take(const char* path, bool create, int waitMs, std::uint8_t* image,
                           std::uint64_t& size) {
    Release();
    savedKnown_ = false;
    std::memset(image, 0x00, ImageSize);
    size = 0;
    if (*path == '\0') {
        return {ImageErrorKind::EmptyName};
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        bool writable = false;
        ImageError writeError;
        ImageError error;
        const ImageHoldHandle handle = ImagePlatformOpenHold(path, writable, writeError, error);
        if (handle == NoHoldHandle && error.kind == ImageErrorKind::Missing && create) {
            // A new image: its own file, out of sight until it is whole.
            for (int attempt = 0; attempt < TempNameTries; ++attempt) {
                tempPath_ = TempPathBeside(path, attempt);
                handle_ = ImagePlatformCreateHeld(tempPath_.c_str(), error);
                if (handle_ != NoHoldHandle || error.kind != ImageErrorKind::Exists) {
                    break;
                }
            }
            if (handle_ == NoHoldHandle) {
                tempPath_.clear();
                return error;
            }
            path_ = path;
            isNew_ = true;
            writable_ = true;
            return ImageOk;
        }
        if (handle == NoHoldHandle && error.kind == ImageErrorKind::InUse &&
            Clock::now() < deadline) {
            // Held without sharing for a moment (on Windows): waited for as a
            // lock is.
            ImagePlatformSleepMs(LockPollMs);
            continue;
        }
        if (handle == NoHoldHandle) {
            return error;
        }
        bool stillNamed = false;
        error = WaitForLock(handle, deadline);
        if (!error.Failed()) {
            error = ImagePlatformHeldFile(path, handle, stillNamed, size);
        }
        if (error.Failed()) {
            ImagePlatformCloseHold(handle);
            return error;
        }
        if (!stillNamed) {
            // Removed or replaced while this run waited: the name is looked
            // up again.
            ImagePlatformCloseHold(handle);
            if (Clock::now() >= deadline) {
                return ImageErrorFromCode(EBUSY);
            }
            continue;
        }
        const long got = ImagePlatformReadHeld(handle, image, ImageSize, error);
        if (got < 0) {
            std::memset(image, 0x00, ImageSize);
            ImagePlatformCloseHold(handle);
            return error;
        }
        handle_ = handle;
        path_ = path;
        writable_ = writable;
        writeError_ = writeError;
        size_ = size;
        std::memcpy(original_, image, ImageSize);
        return ImageOk;
    }
}

HeldSave HeldImage::PutBack(ImageError error, std::size_t written) {
    if (written == 0) {
        return {HeldSaveResult::NotWritten, error}; // nothing reached the file
    }
    const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(size_, ImageSize));
    std::size_t rewritten = 0;
    bool failed = size_ < ImageSize && ImagePlatformResizeHeld(handle_, size_).Failed();
    failed = failed ||
             (kept > 0 && ImagePlatformWriteHeld(handle_, original_, kept, rewritten).Failed());
    // Once written back, the file holds what it held, whether or not this
    // second sync takes (after a sync error it often does not): the image
    // is as it was, not partly written.
    (void)ImagePlatformSyncHeld(handle_);
    return {failed ? HeldSaveResult::PartlyWritten : HeldSaveResult::NotWritten, error};
}

HeldSave HeldImage::Save(const std::uint8_t* image) {
    if (handle_ == NoHoldHandle) {
        return {HeldSaveResult::NotWritten, ImageErrorFromCode(EBADF)};
    }
    if (isNew_) {
        return SaveNew(image);
    }
    if (!writable_) {
        return {HeldSaveResult::NotWritten, writeError_};
    }
    ImageError error = ImagePlatformMayWriteLength(ImageSize);
    if (error.Failed()) {
        return {HeldSaveResult::NotWritten, error};
    }
    std::size_t written = 0;
    error = ImagePlatformWriteHeld(handle_, image, ImageSize, written);
    if (!error.Failed()) {
        error = ImagePlatformSyncHeld(handle_);
    }
    if (error.Failed()) {
        return PutBack(error, written);
    }
    return {HeldSaveResult::Saved, ImageOk};
}

namespace {

// Writes a new image's bytes through handle and makes them durable.
ImageError WriteWhole(ImageHoldHandle handle, const std::uint8_t* image) {
    std::size_t written = 0;
    const ImageError error = ImagePlatformWriteHeld(handle, image, ImageSize, written);
    return error.Failed() ? error : ImagePlatformSyncHeld(handle);
}

} // namespace

HeldSave HeldImage::SaveNew(const std::uint8_t* image) {
    const auto fail = [this](ImageError error) {
        ImagePlatformRemoveHeld(tempPath_.c_str(), handle_);
        handle_ = NoHoldHandle;
        isNew_ = false;
        return HeldSave{HeldSaveResult::NotWritten, error};
    };
    ImageError error = ImagePlatformMayWriteLength(ImageSize);
    if (!error.Failed()) {
        error = WriteWhole(handle_, image);
    }
    if (error.Failed()) {
        return fail(error);
    }
    error = ImagePlatformNameNew(tempPath_.c_str(), path_.c_str(), handle_);
    if (error.Failed()) {
        if (error.kind == ImageErrorKind::Exists) {
            fail(error);
            return {HeldSaveResult::NameTaken, error};
        }
        if (error.kind != ImageErrorKind::NotSupported) {
            return fail(error);
        }
        // No way to give a name without replacing: the name itself is
        // created exclusively and written, as a plain first use is.
        fail(error);
        handle_ = ImagePlatformCreateHeld(path_.c_str(), error);
        if (handle_ == NoHoldHandle) {
            return {error.kind == ImageErrorKind::Exists ? HeldSaveResult::NameTaken
                                                         : HeldSaveResult::NotWritten,
                    error};
        }
        isNew_ = true;
        tempPath_ = path_;
        error = WriteWhole(handle_, image);
        if (error.Failed()) {
            return fail(error);
        }
    }
    tempPath_ = path_; // from here on the new file is under the image's name
    // The new name must outlast a card pulled right after, as its bytes will.
    error = ImagePlatformSyncFolderOf(path_.c_str());
    if (error.Failed()) {
        return fail(error);
    }
    isNew_ = false;
    // The file's identity as written, for Identity() once the handle is closed.
    savedKnown_ = !ImagePlatformHeldIdentity(handle_, saved_).Failed();
    ImagePlatformCloseHold(handle_);
    handle_ = NoHoldHandle;
    return {HeldSaveResult::Saved, ImageOk};
}

void HeldImage::Release() {
    if (handle_ != NoHoldHandle) {
        if (isNew_) {
            ImagePlatformRemoveHeld(tempPath_.c_str(), handle_);
        } else {
            ImagePlatformCloseHold(handle_);
        }
    }
    handle_ = NoHoldHandle;
    isNew_ = false;
    tempPath_.clear();
    Wipe(original_, ImageSize);
    size_ = 0;
}

} // namespace brenvola
