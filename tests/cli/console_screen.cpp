// Runs a program with its standard output and error on a console of their
// own, as a program started in a console window has them, and writes what
// the console's screen then shows to standard output: one line per row up
// to the cursor, blanks at the ends of rows cut, in UTF-8. Exits with the
// program's status.
//   console_screen PROGRAM [ARGUMENTS...]
// The program's standard input is a pipe that stays open, with nothing in
// it, for five seconds or until the program ends, so that a program that
// reads it waits there. A program that changes the console's output code
// page while it runs is reported on standard error.
//
// Wine gives a program started from a Linux shell or pipe a console that
// refuses the console calls; a program started with CREATE_NO_WINDOW gets a
// console without a window that answers them all, so this program starts
// itself again that way and does the work there.

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

namespace {

const wchar_t* const OnConsole = L"--on-console";

// The command line after its first word (the program's own name).
const wchar_t* AfterFirstWord(const wchar_t* line) {
    if (*line == L'"') {
        ++line;
        while (*line != L'\0' && *line != L'"') {
            ++line;
        }
        if (*line == L'"') {
            ++line;
        }
    } else {
        while (*line != L'\0' && *line != L' ' && *line != L'\t') {
            ++line;
        }
    }
    while (*line == L' ' || *line == L'\t') {
        ++line;
    }
    return line;
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) {
        return {};
    }
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), length,
                        nullptr, nullptr);
    return out;
}

// Starts commandLine with the given standard handles, without waiting.
bool Start(std::wstring commandLine, HANDLE input, HANDLE output, HANDLE error, DWORD flags,
           PROCESS_INFORMATION& process) {
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = input;
    start.hStdOutput = output;
    start.hStdError = error;
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                        nullptr, &start, &process)) {
        std::fprintf(stderr, "console_screen: cannot start the program (error %lu)\n",
                     GetLastError());
        return false;
    }
    CloseHandle(process.hThread);
    return true;
}

DWORD StatusOf(const PROCESS_INFORMATION& process) {
    DWORD status = 125;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    return status;
}

// On the console of its own: the program on a fresh screen, then the screen.
DWORD ShowScreen(const wchar_t* programLine) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE screen =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherited, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (screen == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "console_screen: no console screen (error %lu)\n", GetLastError());
        return 125;
    }
    const SHORT width = 160;
    SetConsoleScreenBufferSize(screen, COORD{width, 400});
    HANDLE inputRead = nullptr;
    HANDLE inputWrite = nullptr;
    CreatePipe(&inputRead, &inputWrite, &inherited, 0);
    SetHandleInformation(inputWrite, HANDLE_FLAG_INHERIT, 0);
    const UINT codePage = GetConsoleOutputCP();
    PROCESS_INFORMATION process{};
    if (!Start(programLine, inputRead, screen, screen, 0, process)) {
        return 125;
    }
    CloseHandle(inputRead);
    // Watched every few milliseconds while the program runs; the first
    // change found is kept.
    UINT changedTo = codePage;
    const auto watch = [&] {
        const UINT now = GetConsoleOutputCP();
        if (changedTo == codePage) {
            changedTo = now;
        }
    };
    const ULONGLONG inputCloses = GetTickCount64() + 5000;
    while (WaitForSingleObject(process.hProcess, 5) == WAIT_TIMEOUT) {
        watch();
        if (inputWrite != nullptr && GetTickCount64() >= inputCloses) {
            CloseHandle(inputWrite);
            inputWrite = nullptr;
        }
    }
    if (inputWrite != nullptr) {
        CloseHandle(inputWrite);
    }
    const DWORD status = StatusOf(process);
    watch();
    if (changedTo != codePage) {
        std::fprintf(stderr,
                     "console_screen: the program set the console's output code page to %u (it "
                     "was %u)\n",
                     changedTo, codePage);
    }

    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(screen, &info);
    const SHORT rows =
        info.dwCursorPosition.X > 0 ? info.dwCursorPosition.Y + 1 : info.dwCursorPosition.Y;
    std::string shown;
    for (SHORT row = 0; row < rows; ++row) {
        std::wstring line(static_cast<std::size_t>(info.dwSize.X), L' ');
        DWORD got = 0;
        ReadConsoleOutputCharacterW(screen, line.data(), info.dwSize.X, COORD{0, row}, &got);
        line.resize(got);
        line.erase(line.find_last_not_of(L' ') + 1);
        shown += Utf8(line) + "\n";
    }
    _setmode(_fileno(stdout), _O_BINARY); // "\n" as it is, as the program writes it
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    std::fflush(stdout);
    return status;
}

} // namespace

int main() {
    const wchar_t* rest = AfterFirstWord(GetCommandLineW());
    const std::size_t mark = wcslen(OnConsole);
    if (wcsncmp(rest, OnConsole, mark) == 0) {
        return static_cast<int>(ShowScreen(AfterFirstWord(rest)));
    }
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring again = L"\"" + std::wstring(self) + L"\" " + OnConsole + L" " + rest;
    PROCESS_INFORMATION process{};
    if (!Start(again, GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
               GetStdHandle(STD_ERROR_HANDLE), CREATE_NO_WINDOW, process)) {
        return 125;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    return static_cast<int>(StatusOf(process));
}
