// brenvola-open.exe: what Windows runs when an image is opened from Explorer.
// The window works on the BRENVOLA.E2P of its working folder and takes no
// command line, so this starts brenvola.exe (beside this program) with the
// given file's folder as its working folder, and ends. It has no console;
// anything it refuses is said in a message box.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>
#include <string>

namespace brenvola {
namespace {

const wchar_t Title[] = L"Brenvola";

int Refuse(const std::wstring& text) {
    MessageBoxW(nullptr, text.c_str(), Title, MB_OK | MB_ICONERROR);
    return 1;
}

std::wstring SystemReason(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason = length ? std::wstring(text, length) : L"error " + std::to_wstring(code);
    LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' ||
                               reason.back() == L' ' || reason.back() == L'.'))
        reason.pop_back();
    return reason;
}

// A full path from any form Windows hands over (relative, 8.3, forward
// slashes); long paths need no MAX_PATH limit here.
std::wstring FullPath(const std::wstring& path) {
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    if (full.empty())
        return {};
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    full.resize(length < full.size() ? length : 0);
    return full;
}

std::wstring ThisProgramsFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// An existing plain file on a disk: not a folder, a device, a pipe or a name
// that does not exist.
bool IsRegularFile(const std::wstring& path, DWORD& error) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error = GetLastError();
        return false;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
        error = 0;
        return false;
    }
    HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    const bool onDisk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    error = 0;
    return onDisk;
}

} // namespace

// Opens the image named on the command line; the program's status.
int OpenImage() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count != 2) {
        if (arguments)
            LocalFree(arguments);
        return Refuse(
            L"brenvola-open opens one configuration image (BRENVOLA.E2P): give its path.");
    }
    const std::wstring given = arguments[1];
    LocalFree(arguments);

    const std::wstring image = FullPath(given);
    DWORD error = 0;
    if (image.empty() || !IsRegularFile(image, error)) {
        std::wstring text = L"Cannot open \"" + given + L"\": it is not an existing file";
        if (error)
            text += L" (" + SystemReason(error) + L")";
        return Refuse(text + L".");
    }
    const std::wstring folder = image.substr(0, image.find_last_of(L'\\') + 1);

    const std::wstring program = ThisProgramsFolder() + L"brenvola.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, folder.c_str(), &startup, &started))
        return Refuse(L"Cannot start \"" + program + L"\" in \"" + folder + L"\" (" +
                      SystemReason(GetLastError()) + L").");
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
}

} // namespace brenvola

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return brenvola::OpenImage();
}
