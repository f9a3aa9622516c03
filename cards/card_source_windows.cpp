#include "cards/card_source.h"

#include <cstdio>

#include "common/wide_text.h"

#include <windows.h>

namespace brenvola {

namespace {

// No "insert a disk" box for a reader without a card, on this thread only:
// the window's own error mode stays as it is.
class NoCriticalErrorBoxes {
public:
    NoCriticalErrorBoxes() {
        SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_);
    }
    ~NoCriticalErrorBoxes() { SetThreadErrorMode(previous_, nullptr); }

private:
    DWORD previous_ = 0;
};

std::string SerialText(DWORD serial) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X-%04X", static_cast<unsigned>(serial >> 16),
                  static_cast<unsigned>(serial & 0xFFFF));
    return text;
}

} // namespace

struct SystemCardSource::State {};

SystemCardSource::SystemCardSource() : state_(std::make_unique<State>()) {}

SystemCardSource::~SystemCardSource() = default;

std::vector<CardPlace> SystemCardSource::List() {
    const NoCriticalErrorBoxes quiet;
    std::vector<CardPlace> places;
    const DWORD drives = GetLogicalDrives();
    // From C: on: A: and B: are floppy drives, whose probing is slow and loud.
    for (int letter = 2; letter < 26; ++letter) {
        if ((drives & (1u << letter)) == 0) {
            continue;
        }
        const wchar_t root[] = {static_cast<wchar_t>(L'A' + letter), L':', L'\\', 0};
        if (GetDriveTypeW(root) != DRIVE_REMOVABLE) {
            continue;
        }
        wchar_t label[MAX_PATH + 1] = {};
        DWORD serial = 0;
        DWORD flags = 0;
        // Fails for a reader without a medium: no card there.
        if (!GetVolumeInformationW(root, label, MAX_PATH + 1, &serial, nullptr, &flags, nullptr,
                                   0)) {
            continue;
        }
        CardPlace place;
        place.place = Utf8FromWide(root);
        place.label = Utf8FromWide(label);
        place.serial = SerialText(serial);
        place.readOnly = (flags & FILE_READ_ONLY_VOLUME) != 0;
        places.push_back(place);
    }
    return places;
}

} // namespace brenvola
