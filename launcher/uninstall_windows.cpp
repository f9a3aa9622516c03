// uninstall.exe: removes Brenvola and returns only once it is removed, so
// that a script that uninstalls and then installs does not race the removal.
// The removal itself is the installer's uninstaller, kept beside this
// program as uninstall.dat. A running program's file cannot be deleted, and
// the uninstaller keeps its own file open, so neither can remove itself:
// this copies the uninstaller to the temporary folder, runs it there on this
// folder (NSIS's _?= form) with the arguments given (/S for a silent
// removal), waits for it, deletes the copy, then moves itself to the
// temporary folder (Windows lets a running program's file be renamed) and
// removes the emptied folder; a command processor it leaves behind deletes
// the moved file once this program has ended. Its status is the
// uninstaller's. It stands in the temporary folder, not in the one it
// removes (started from Explorer there, the folder could not go). Silent
// (/S), it never shows a box: what went wrong goes to standard error.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "common/dll_search.h"
#include "common/wide_text.h"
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

// Whether the arguments ask for a silent removal: NSIS's /S, as a word of
// its own.
bool Silent(const std::wstring& given) {
    std::size_t start = 0;
    while (start < given.size()) {
        const std::size_t end = given.find_first_of(L" \t", start);
        if (given.compare(start, end == std::wstring::npos ? std::wstring::npos : end - start,
                          L"/S") == 0) {
            return true;
        }
        if (end == std::wstring::npos) {
            break;
        }
        start = end + 1;
    }
    return false;
}

int Fail(const std::wstring& text, bool silent) {
    if (!silent) {
        MessageBoxW(nullptr, text.c_str(), L"Brenvola", MB_OK | MB_ICONERROR);
        return 2;
    }
    // A script that ran it quietly reads why on standard error, in UTF-8.
    const std::string line = Utf8FromWide(L"uninstall.exe: " + text) + "\r\n";
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written = 0;
    if (error != nullptr && error != INVALID_HANDLE_VALUE) {
        WriteFile(error, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    return 2;
}

// The user's temporary folder, without its closing backslash.
std::wstring TemporaryFolder() {
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) {
        return {};
    }
    std::wstring path(folder, length);
    if (path.size() > 3 && path.back() == L'\\') {
        path.pop_back();
    }
    return path;
}

// A running program's file cannot be deleted: a command processor started
// without a window deletes this one's moved file once it has ended (after 2
// seconds, and again after 5; ping is the one wait every Windows has).
void DeleteAfterExit(const std::wstring& file) {
    wchar_t system[MAX_PATH + 1] = {};
    const UINT length = GetSystemDirectoryW(system, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) {
        return;
    }
    const std::wstring shell = std::wstring(system, length) + L"\\cmd.exe";
    const std::wstring quoted = L"\"" + file + L"\"";
    const std::wstring remove = L"del /f /q " + quoted + L" 2>nul";
    std::wstring commandLine = L"\"" + shell + L"\" /d /q /c ping -n 3 127.0.0.1 >nul & " + remove +
                               L" & if exist " + quoted + L" ping -n 4 127.0.0.1 >nul & " + remove;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (CreateProcessW(shell.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                       nullptr, system, &startup, &started)) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
}

} // namespace

int Uninstall() {
    const std::wstring self = ThisProgram();
    const std::wstring folder = self.substr(0, self.find_last_of(L'\\'));
    const std::wstring given = GivenArguments();
    const bool silent = Silent(given);
    const std::wstring temporary = TemporaryFolder();
    if (!temporary.empty()) {
        SetCurrentDirectoryW(temporary.c_str());
    }
    const std::wstring data = folder + L"\\uninstall.dat";
    if (GetFileAttributesW(data.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return Fail(L"O Brenvola não pode ser desinstalado de \u201c" + folder +
                        L"\u201d: falta o arquivo uninstall.dat. Instale o Brenvola de novo "
                        L"nessa pasta e desinstale-o depois.",
                    silent);
    }
    const std::wstring uninstaller = TemporaryName(L"bru") + L".exe";
    if (self.empty() || uninstaller.size() <= 4 ||
        !CopyFileW(data.c_str(), uninstaller.c_str(), FALSE)) {
        return Fail(L"Não foi possível preparar a desinstalação do Brenvola em \u201c" + folder +
                        L"\u201d.",
                    silent);
    }

    // _?= must come last: the rest of the line is the folder.
    std::wstring commandLine = L"\"" + uninstaller + L"\" " + given;
    commandLine += (given.empty() ? L"_?=" : L" _?=") + folder;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(uninstaller.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
        DeleteFileW(uninstaller.c_str());
        return Fail(L"Não foi possível iniciar a desinstalação do Brenvola.", silent);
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
            DeleteAfterExit(away);
        }
    }
    return static_cast<int>(status);
}

} // namespace brenvola

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    brenvola::HardenDllSearch();
    return brenvola::Uninstall();
}
