#include "choose_card_windows.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commdlg.h>

namespace brenvola {
namespace {

// "E:\" for the first removable drive with a medium in it; A: and B: are
// skipped, as they are floppy drives whose probing is slow and noisy.
std::wstring FirstRemovableDrive() {
    const DWORD drives = GetLogicalDrives();
    for (int letter = 2; letter < 26; ++letter) {
        if (!(drives & (1u << letter))) {
            continue;
        }
        const std::wstring root = std::wstring(1, static_cast<wchar_t>(L'A' + letter)) + L":\\";
        if (GetDriveTypeW(root.c_str()) != DRIVE_REMOVABLE) {
            continue;
        }
        // No "insert a disk" box for an empty reader.
        const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
        const bool ready = GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr,
                                                 nullptr, nullptr, 0) != 0;
        SetErrorMode(previous);
        if (ready) {
            return root;
        }
    }
    return {};
}

} // namespace

std::wstring ChooseCardImage() {
    const std::wstring start = FirstRemovableDrive();
    // Description and pattern, each ending in a null, and a null after both.
    static const wchar_t filter[] = L"Configuração do comunicador (BRENVOLA.E2P)\0BRENVOLA.E2P\0";
    // The name is given: a card's folder that has no image yet is chosen by
    // opening it and pressing Open.
    std::wstring chosen(32768, L'\0');
    chosen.replace(0, 12, L"BRENVOLA.E2P");
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = &chosen[0];
    dialog.nMaxFile = static_cast<DWORD>(chosen.size());
    dialog.lpstrInitialDir = start.empty() ? nullptr : start.c_str();
    dialog.lpstrTitle = L"Brenvola: abrir o BRENVOLA.E2P de um cartão";
    dialog.Flags =
        OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_DONTADDTORECENT | OFN_EXPLORER;
    if (!GetOpenFileNameW(&dialog)) {
        return {};
    }
    chosen.resize(wcslen(chosen.c_str()));
    return chosen;
}

} // namespace brenvola
