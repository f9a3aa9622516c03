// brenvola-open.exe: what Windows runs when an image is opened from Explorer,
// and the Start menu's "Brenvola". The window works on the BRENVOLA.E2P of its
// working folder and takes no command line, so this decides which file that
// is, checks that the window can work on it, and starts brenvola.exe (beside
// this program) with the file's folder as its working folder. Without a file
// it asks for a card's BRENVOLA.E2P. A folder whose window is open gets that
// window brought to the front, not a second one. It has no console: anything
// it refuses is said, in Portuguese, in a message box, and the window is not
// started.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "choose_card_windows.h"
#include "common/dll_search.h"
#include "launcher_checks_windows.h"
#include "open_window_windows.h"
#include "this_program_windows.h"

#include <shellapi.h>
#include <string>

namespace brenvola {
namespace {

const wchar_t Title[] = L"Brenvola";

int Refuse(const std::wstring& text) {
    MessageBoxW(nullptr, text.c_str(), Title, MB_OK | MB_ICONWARNING);
    return 1;
}

// A full path from any form Windows hands over (relative, 8.3, forward
// slashes); long paths need no MAX_PATH limit here.
std::wstring FullPath(const std::wstring& path) {
    std::wstring full(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    if (full.empty()) {
        return {};
    }
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    full.resize(length < full.size() ? length : 0);
    return full;
}

std::wstring ThisProgramsFolder() {
    const std::wstring path = ThisProgram();
    return path.empty() ? std::wstring() : FolderOf(path);
}

// The image named on the command line, the one chosen in the open dialog, or
// empty (and done set) when there is nothing to open.
std::wstring ImageToOpen(bool& done, int& status) {
    done = false;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring given;
    if (arguments && count == 2) {
        given = arguments[1];
    }
    if (arguments) {
        LocalFree(arguments);
    }
    if (count > 2) {
        done = true;
        status = Refuse(L"O Brenvola abre um arquivo BRENVOLA.E2P de cada vez.");
        return {};
    }
    if (count < 2) {
        given = ChooseCardImage();
        if (given.empty()) {
            done = true;
            status = 0;
        }
    }
    return given;
}

} // namespace

// Opens the image named on the command line or chosen; the program's status.
int OpenImage() {
    bool done = false;
    int status = 0;
    const std::wstring given = ImageToOpen(done, status);
    if (done) {
        return status;
    }

    const std::wstring image = FullPath(given);
    const std::wstring programFolder = ThisProgramsFolder();
    std::wstring why =
        image.empty() ? L"O arquivo \u201c" + given + L"\u201d não existe." : WhyNotAFile(image);
    if (why.empty()) {
        why = WhyNotTheImage(image);
    }
    if (why.empty()) {
        why = WhyNotInProgramFolder(image, programFolder);
    }
    if (!why.empty()) {
        return Refuse(why);
    }

    const std::wstring folder = FolderOf(image);
    // The window holds the image's folder's mark (inherited from here) for as
    // long as it runs.
    WindowMark mark(folder);
    if (mark.AlreadyOpen()) {
        return mark.BringWindowToFront() ? 0 : 1;
    }
    why = WhyNotWritable(image);
    if (!why.empty()) {
        return Refuse(why);
    }

    const std::wstring program = programFolder + L"brenvola.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr,
                        mark.Made() ? TRUE : FALSE, CREATE_NO_WINDOW, nullptr, folder.c_str(),
                        &startup, &started)) {
        MessageBoxW(nullptr,
                    (L"Não foi possível iniciar \u201c" + program + L"\u201d na pasta \u201c" +
                     folder + L"\u201d (" + SystemReason(GetLastError()) + L").")
                        .c_str(),
                    Title, MB_OK | MB_ICONERROR);
        return 1;
    }
    mark.RecordWindowProcess(started.dwProcessId);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
}

} // namespace brenvola

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    brenvola::HardenDllSearch();
    return brenvola::OpenImage();
}
