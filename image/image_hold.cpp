// The hold of an image by one run of a program that rewrites it: the order
// of the steps, the same on every system; the system's calls are in the
// platform file.

#include "image/image_hold.h"

#include "image/image_file.h"
#include "image/image_platform.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace brenvola {

namespace {

// Between two tries of a lock that another holder has.
constexpr int LockPollMs = 10;

using Clock = std::chrono::steady_clock;

// The lock, tried until it is taken or the deadline passes. A file system
// that offers no locks at all is written without one. taken_at_once tells
// whether nobody else held it at the first try.
bool WaitForLock(ImageHoldHandle handle, Clock::time_point deadline, bool& takenAtOnce,
                 int& error) {
    takenAtOnce = true;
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
        takenAtOnce = false;
        if (Clock::now() >= deadline) {
            error = EBUSY;
            return false;
        }
        ImagePlatformSleepMs(LockPollMs);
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
        bool created = false;
        ImageHoldHandle handle = ImagePlatformOpenHold(path, false);
        if (handle == NoHoldHandle && errno == ENOENT && create) {
            handle = ImagePlatformOpenHold(path, true);
            created = handle != NoHoldHandle;
            if (handle == NoHoldHandle && errno == EEXIST && Clock::now() < deadline) {
                continue; // another run made it meanwhile: held as it is
            }
        }
        if (handle == NoHoldHandle && errno == EBUSY && Clock::now() < deadline) {
            // Held without sharing for a moment (on Windows, a maker's
            // removal of its new file in progress): waited for as a lock is.
            ImagePlatformSleepMs(LockPollMs);
            continue;
        }
        if (handle == NoHoldHandle) {
            error = errno != 0 ? errno : EIO;
            return false;
        }
        bool takenAtOnce = false;
        bool stillNamed = false;
        if (!WaitForLock(handle, deadline, takenAtOnce, error) ||
            ImagePlatformHeldFile(path, handle, stillNamed, size)) {
            if (error == 0) {
                error = errno != 0 ? errno : EIO;
            }
            ImagePlatformCloseHold(handle);
            return false;
        }
        if (!stillNamed) {
            // Removed or replaced while this run waited (a failed --create of
            // another run): the name is looked up again.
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
        // Another run that held the new file first may have written it: it
        // is no longer this run's alone to remove.
        created_ = created && takenAtOnce;
        // The new name must outlast a card pulled right after, as the bytes
        // written into it will.
        if (created_ && ImagePlatformSyncFolderOf(path)) {
            error = errno != 0 ? errno : EIO;
            RemoveCreated();
            Release();
            return false;
        }
        return true;
    }
}

void HeldImage::RemoveCreated() {
    if (handle_ != NoHoldHandle && created_) {
        ImagePlatformRemoveHeld(path_.c_str(), handle_);
        handle_ = NoHoldHandle;
        created_ = false;
    }
}

void HeldImage::Release() {
    if (handle_ != NoHoldHandle) {
        ImagePlatformCloseHold(handle_);
    }
    handle_ = NoHoldHandle;
    created_ = false;
}

} // namespace brenvola
