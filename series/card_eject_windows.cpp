#include "series/card_eject.h"

#include <optional>
#include <string>

#include "cards/card_source.h"
#include "common/wide_text.h"

#include <windows.h>
#include <winioctl.h>

namespace brenvola {

namespace {

// A lock is refused while a handle is open on the volume: Explorer or an
// antivirus may hold one for a moment after the write.
constexpr int LockTries = 5;
constexpr DWORD LockPauseMs = 200;

std::string WindowsError(const char* step, DWORD error) {
    return std::string(step) + ": Windows error " + std::to_string(error);
}

// The drive as the card list sees it: a removable drive with a medium, its
// serial in the form the list gave it.
std::optional<CardPlace> PresentCard(const std::string& place) {
    std::optional<CardPlace> found;
    SystemCardSource source;
    for (const CardPlace& present : source.List()) {
        if (present.place == place) {
            found = present;
        }
    }
    return found;
}

bool Control(HANDLE volume, DWORD code, void* in, DWORD inSize) {
    DWORD returned = 0;
    return DeviceIoControl(volume, code, in, inSize, nullptr, 0, &returned, nullptr) != 0;
}

class VolumeHandle {
public:
    explicit VolumeHandle(HANDLE handle) : handle_(handle) {}
    ~VolumeHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_); // also lets go of the lock
        }
    }
    VolumeHandle(const VolumeHandle&) = delete;
    VolumeHandle& operator=(const VolumeHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

} // namespace

EjectResult EjectCard(const std::string& place, const std::string& serial) {
    // "E:\" only: a folder the user added is no drive of its own.
    if (place.size() != 3 || place[1] != ':' || place[2] != '\\') {
        return {EjectOutcome::NotApplicable, EjectFailure::None, {}};
    }
    // Only a removable drive (a card reader's slot), and only the card written.
    const std::optional<CardPlace> present = PresentCard(place);
    if (!present) {
        return {EjectOutcome::NotApplicable, EjectFailure::None, {}};
    }
    if (!serial.empty() && present->serial != serial) {
        return {EjectOutcome::NotEjected, EjectFailure::OtherCard,
                "volume serial " + present->serial};
    }
    const wchar_t device[] = {L'\\', L'\\', L'.', L'\\', static_cast<wchar_t>(place[0]), L':', 0};
    VolumeHandle volume(CreateFileW(device, GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr));
    if (volume.get() == INVALID_HANDLE_VALUE) {
        // Not for an ordinary user here: the write was flushed under the
        // "Quick removal" policy, so the card may be pulled as it is.
        return {EjectOutcome::NotApplicable, EjectFailure::None,
                WindowsError("open", GetLastError())};
    }
    bool locked = false;
    DWORD lockError = 0;
    for (int attempt = 0; attempt < LockTries && !locked; ++attempt) {
        if (attempt > 0) {
            Sleep(LockPauseMs);
        }
        locked = Control(volume.get(), FSCTL_LOCK_VOLUME, nullptr, 0);
        lockError = locked ? 0 : GetLastError();
    }
    if (!locked) {
        // Another program has a file or folder of the card open.
        return {EjectOutcome::NotEjected, EjectFailure::Busy, WindowsError("lock", lockError)};
    }
    if (!Control(volume.get(), FSCTL_DISMOUNT_VOLUME, nullptr, 0)) {
        // Refused: the flushed card may be pulled as it is.
        return {EjectOutcome::NotApplicable, EjectFailure::None,
                WindowsError("dismount", GetLastError())};
    }
    // Dismounted under the lock: flushed and let go of, whatever the medium does.
    PREVENT_MEDIA_REMOVAL allow{};
    allow.PreventMediaRemoval = FALSE;
    Control(volume.get(), IOCTL_STORAGE_MEDIA_REMOVAL, &allow, sizeof allow);
    if (!Control(volume.get(), IOCTL_STORAGE_EJECT_MEDIA, nullptr, 0)) {
        // A reader that cannot eject: the volume is dismounted, pulling is safe.
        return {EjectOutcome::NotApplicable, EjectFailure::None,
                WindowsError("eject", GetLastError())};
    }
    return {EjectOutcome::Ejected, EjectFailure::None, {}};
}

bool EjectAfterVerificationByDefault() {
    // "Quick removal" makes a flushed card safe to pull without it.
    return false;
}

} // namespace brenvola
