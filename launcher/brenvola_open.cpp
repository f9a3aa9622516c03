// brenvola-open.exe: what Windows runs when an image is opened from Explorer,
// and the Start menu's "Brenvola". The window works on the BRENVOLA.E2P of its
// working folder and takes no command line, so this decides which file that
// is, checks that the window can work on it, and starts brenvola.exe (beside
// this program) with the file's folder as its working folder. Without a file
// it asks for a card's BRENVOLA.E2P; a card's folder without one gets a new,
// erased image from the window once the user agrees. A folder whose window is
// open gets that window brought to the front, not a second one. It has no console: anything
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

// Asks whether to make a new, erased image in a folder that has none.
bool NewImageConfirmed(const std::wstring& folder) {
    const std::wstring text =
        L"A pasta \u201c" + folder +
        L"\u201d não tem um arquivo BRENVOLA.E2P.\n\nO Brenvola vai criar nela um BRENVOLA.E2P "
        L"novo, apagado (todas as configurações nos valores padrão), e abrir a janela para "
        L"editá-lo.\n\nClique em OK para criar e abrir, ou em Cancelar para não fazer nada.";
    return MessageBoxW(nullptr, text.c_str(), Title, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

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
    // A folder without an image: the window makes a new one there.
    const bool missing = !image.empty() && IsMissingImage(image);
    std::wstring why;
    if (image.empty()) {
        why = L"O arquivo \u201c" + given + L"\u201d não existe.";
    } else if (!missing) {
        why = WhyNotAFile(image);
        if (why.empty()) {
            why = WhyNotTheImage(image);
        }
    }
    if (why.empty()) {
        why = WhyNotInProgramFolder(image, programFolder);
    }
    const std::wstring folder = FolderOf(image);
    if (why.empty()) {
        why = WhyFolderTooLong(folder);
    }
    if (!why.empty()) {
        return Refuse(why);
    }
    if (missing && !NewImageConfirmed(folder)) {
        return 0;
    }

    // The window holds the image's folder's mark (inherited from here) for as
    // long as it runs.
    WindowMark mark(folder);
    if (mark.AlreadyOpen()) {
        switch (mark.BringWindowToFront()) {
        case WindowMark::Found::Window:
            return 0;
        case WindowMark::Found::NoWindow:
            return Refuse(L"O Brenvola já está sendo aberto na pasta \u201c" + folder +
                          L"\u201d, mas a janela dele não apareceu.\n\nSe o Brenvola estiver "
                          L"aberto nessa pasta, feche-o; depois abra o arquivo de novo.");
        case WindowMark::Found::GivenUp:
            break; // the launch before this one refused the image: check it again
        }
    }
    why = missing ? std::wstring() : WhyNotWritable(image);
    if (!why.empty()) {
        mark.GiveUp();
        return Refuse(why);
    }

    const std::wstring program = programFolder + L"brenvola.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Another card's window is open: this one is to show beside it, not on
    // top of it.
    const CascadedPlace place = PlaceBesideOpenWindows(L"brenvola.exe");
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr,
                        mark.Made() ? TRUE : FALSE, CREATE_NO_WINDOW, nullptr, folder.c_str(),
                        &startup, &started)) {
        const DWORD error = GetLastError();
        mark.GiveUp();
        MessageBoxW(nullptr,
                    (L"Não foi possível iniciar \u201c" + program + L"\u201d na pasta \u201c" +
                     folder + L"\u201d (" + SystemReason(error) + L").")
                        .c_str(),
                    Title, MB_OK | MB_ICONERROR);
        return 1;
    }
    mark.RecordWindowProcess(started.dwProcessId);
    if (place.set) {
        MoveWindowOfProcess(started.dwProcessId, place);
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
}

} // namespace brenvola

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    brenvola::HardenDllSearch();
    return brenvola::OpenImage();
}
