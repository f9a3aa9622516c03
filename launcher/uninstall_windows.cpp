// uninstall.exe: removes Brenvola and returns only once it is removed, so
// that a script that uninstalls and then installs does not race the removal.
// The removal itself is the installer's uninstaller, kept beside this
// program as uninstall.dat. A running program's file cannot be deleted, and
// the uninstaller keeps its own file open, so neither can remove itself:
// this copies the uninstaller to the temporary folder, runs it there on this
// folder (NSIS's _?= form) with the arguments given (/S for a silent
// removal), waits for it, deletes the copy, then moves itself to the
// temporary folder (Windows lets a running program's file be renamed) and
// removes the emptied folder. Its status is the uninstaller's.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "common/dll_search.h"
#include "this_program_windows.h"

#include <string>

namespace brenvola {
namespace {

// A new, unique file name in the user's temporary folder.
std::wstring TemporaryName(const wchar_t* prefix) {
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, prefix, 0, name)) {
        return {};
    }
    DeleteFileW(name);
    return name;
}

// Everything after the program's own name on the command line, up to a
// _?=folder of its own (this program gives the uninstaller its folder).
std::wstring GivenArguments() {
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    for (; *line && (quoted || (*line != L' ' && *line != L'\t')); ++line) {
        if (*line == L'"') {
            quoted = !quoted;
        }
    }
    std::wstring given = line;
    const std::size_t folder = given.find(L" _?=");
    if (folder != std::wstring::npos) {
        given.resize(folder);
    }
    while (!given.empty() && (given.front() == L' ' || given.front() == L'\t')) {
        given.erase(0, 1);
    }
    while (!given.empty() && (given.back() == L' ' || given.back() == L'\t')) {
        given.pop_back();
    }
    return given;
}

int Fail(const std::wstring& text) {
    MessageBoxW(nullptr, text.c_str(), L"Brenvola", MB_OK | MB_ICONERROR);
    return 2;
}

} // namespace

int Uninstall() {
    const std::wstring self = ThisProgram();
    const std::wstring folder = self.substr(0, self.find_last_of(L'\\'));
    const std::wstring uninstaller = TemporaryName(L"bru") + L".exe";
    if (self.empty() || uninstaller.size() <= 4 ||
        !CopyFileW((folder + L"\\uninstall.dat").c_str(), uninstaller.c_str(), FALSE)) {
        return Fail(L"Não foi possível preparar a desinstalação do Brenvola em \u201c" + folder +
                    L"\u201d.");
    }

    // _?= must come last: the rest of the line is the folder.
    const std::wstring given = GivenArguments();
    std::wstring commandLine = L"\"" + uninstaller + L"\" " + given;
    commandLine += (given.empty() ? L"_?=" : L" _?=") + folder;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(uninstaller.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
        DeleteFileW(uninstaller.c_str());
        return Fail(L"Não foi possível iniciar a desinstalação do Brenvola.");
    }
    CloseHandle(started.hThread);
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hProcess);
    DeleteFileW(uninstaller.c_str());

    // Removed (the uninstaller removed its own uninstall.dat): this program
    // goes too, and with it the folder.
    if (status == 0 &&
        GetFileAttributesW((folder + L"\\uninstall.dat").c_str()) == INVALID_FILE_ATTRIBUTES) {
        const std::wstring away = TemporaryName(L"bru");
        if (!away.empty() && MoveFileExW(self.c_str(), away.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            RemoveDirectoryW(folder.c_str());
        }
    }
    return static_cast<int>(status);
}

} // namespace brenvola

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    brenvola::HardenDllSearch();
    return brenvola::Uninstall();
}
