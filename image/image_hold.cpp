// The hold of an image by one run of a program that rewrites it: the order
// of the steps, the same on every system; the system's calls are in the
// platform file.

#include "image/image_hold.h"

#include "common/interruption.h"
#include "image/image_file.h"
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
bool WaitForLock(ImageHoldHandle handle, Clock::time_point deadline, int& error) {
    for (;;) {
        switch (ImagePlatformTryLock(handle)) {
        case ImageLockTry::Taken:
        case ImageLockTry::NotSupported:
            return true;
        case ImageLockTry::Failed:
            error = errno != 0 ? errno : EIO;
            return false;
        case ImageLockTry::HeldElsewhere:
            break;
        }
        if (InterruptionRequested()) {
            error = EINTR;
            return false;
        }
        if (Clock::now() >= deadline) {
            error = EBUSY;
            return false;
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

void Wipe(std::uint8_t* bytes, std::size_t count) {
    volatile std::uint8_t* p = bytes;
    for (std::size_t i = 0; i < count; ++i) {
        p[i] = 0;
    }
}

} // namespace

HeldImage::~HeldImage() {
    Release();
}

bool HeldImage::Take(const char* path, bool create, int waitMs, std::uint8_t* image,
                     std::uint64_t& size, int& error) {
    Release();
    std::memset(image, 0x00, ImageSize);
    size = 0;
    error = 0;
    if (*path == '\0') {
        error = ImageEmptyName;
        return false;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        errno = 0;
        bool writable = false;
        int writeError = 0;
        const ImageHoldHandle handle = ImagePlatformOpenHold(path, writable, writeError);
        if (handle == NoHoldHandle && errno == ENOENT && create) {
            // A new image: its own file, out of sight until it is whole.
            for (int attempt = 0; attempt < TempNameTries; ++attempt) {
                tempPath_ = TempPathBeside(path, attempt);
                errno = 0;
                handle_ = ImagePlatformCreateHeld(tempPath_.c_str());
                if (handle_ != NoHoldHandle || errno != EEXIST) {
                    break;
                }
            }
            if (handle_ == NoHoldHandle) {
                error = errno != 0 ? errno : EIO;
                tempPath_.clear();
                return false;
            }
            path_ = path;
            isNew_ = true;
            writable_ = true;
            return true;
        }
        if (handle == NoHoldHandle && errno == EBUSY && Clock::now() < deadline) {
            // Held without sharing for a moment (on Windows): waited for as a
            // lock is.
            ImagePlatformSleepMs(LockPollMs);
            continue;
        }
        if (handle == NoHoldHandle) {
            error = errno != 0 ? errno : EIO;
            return false;
        }
        bool stillNamed = false;
        if (!WaitForLock(handle, deadline, error) ||
            ImagePlatformHeldFile(path, handle, stillNamed, size)) {
            if (error == 0) {
                error = errno != 0 ? errno : EIO;
            }
            ImagePlatformCloseHold(handle);
            return false;
        }
        if (!stillNamed) {
            // Removed or replaced while this run waited: the name is looked
            // up again.
            ImagePlatformCloseHold(handle);
            if (Clock::now() >= deadline) {
                error = EBUSY;
                return false;
            }
            continue;
        }
        const long got = ImagePlatformReadHeld(handle, image, ImageSize);
        if (got < 0) {
            error = errno != 0 ? errno : EIO;
            std::memset(image, 0x00, ImageSize);
            ImagePlatformCloseHold(handle);
            return false;
        }
        handle_ = handle;
        path_ = path;
        writable_ = writable;
        writeError_ = writeError;
        size_ = size;
        std::memcpy(original_, image, ImageSize);
        return true;
    }
}

HeldSave HeldImage::PutBack(int error, std::size_t written) {
    if (written == 0) {
        return {HeldSaveResult::NotWritten, error}; // nothing reached the file
    }
    const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(size_, ImageSize));
    std::size_t rewritten = 0;
    bool failed = size_ < ImageSize && ImagePlatformResizeHeld(handle_, size_);
    failed = failed || (kept > 0 && ImagePlatformWriteHeld(handle_, original_, kept, rewritten));
    failed = failed || ImagePlatformSyncHeld(handle_);
    return {failed ? HeldSaveResult::PartlyWritten : HeldSaveResult::NotWritten, error};
}

HeldSave HeldImage::Save(const std::uint8_t* image) {
    if (handle_ == NoHoldHandle) {
        return {HeldSaveResult::NotWritten, EBADF};
    }
    if (isNew_) {
        return SaveNew(image);
    }
    if (!writable_) {
        return {HeldSaveResult::NotWritten, writeError_};
    }
    if (!ImagePlatformMayWriteLength(ImageSize)) {
        return {HeldSaveResult::NotWritten, EFBIG};
    }
    std::size_t written = 0;
    errno = 0;
    if (ImagePlatformWriteHeld(handle_, image, ImageSize, written)) {
        return PutBack(errno != 0 ? errno : EIO, written);
    }
    if (ImagePlatformSyncHeld(handle_)) {
        return PutBack(errno != 0 ? errno : EIO, written);
    }
    return {HeldSaveResult::Saved};
}

HeldSave HeldImage::SaveNew(const std::uint8_t* image) {
    const auto fail = [this](int error) {
        ImagePlatformRemoveHeld(tempPath_.c_str(), handle_);
        handle_ = NoHoldHandle;
        isNew_ = false;
        return HeldSave{HeldSaveResult::NotWritten, error != 0 ? error : EIO};
    };
    if (!ImagePlatformMayWriteLength(ImageSize)) {
        return fail(EFBIG);
    }
    std::size_t written = 0;
    errno = 0;
    if (ImagePlatformWriteHeld(handle_, image, ImageSize, written) ||
        ImagePlatformSyncHeld(handle_)) {
        return fail(errno);
    }
    errno = 0;
    if (ImagePlatformNameNew(tempPath_.c_str(), path_.c_str(), handle_)) {
        const int error = errno;
        if (error == EEXIST) {
            fail(error);
            return {HeldSaveResult::NameTaken, EEXIST};
        }
        if (error != ENOTSUP) {
            return fail(error);
        }
        // No way to give a name without replacing: the name itself is
        // created exclusively and written, as a plain first use is.
        fail(error);
        handle_ = ImagePlatformCreateHeld(path_.c_str());
        if (handle_ == NoHoldHandle) {
            return {errno == EEXIST ? HeldSaveResult::NameTaken : HeldSaveResult::NotWritten,
                    errno != 0 ? errno : EIO};
        }
        isNew_ = true;
        tempPath_ = path_;
        if (ImagePlatformWriteHeld(handle_, image, ImageSize, written) ||
            ImagePlatformSyncHeld(handle_)) {
            return fail(errno);
        }
    }
    tempPath_ = path_; // from here on the new file is under the image's name
    // The new name must outlast a card pulled right after, as its bytes will.
    if (ImagePlatformSyncFolderOf(path_.c_str())) {
        return fail(errno);
    }
    isNew_ = false;
    ImagePlatformCloseHold(handle_);
    handle_ = NoHoldHandle;
    return {HeldSaveResult::Saved};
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
