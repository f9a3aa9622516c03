#include "program_run.h"

#include "common/wide_text.h"

#include <gtest/gtest.h>

#include <fstream>

#include <windows.h>

namespace brenvola {

namespace {

// One argument as the program's runtime splits its command line back
// (CommandLineToArgvW's rules): quoted, with the backslashes before a quote
// doubled.
std::wstring Quoted(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

HANDLE Inherited(const std::filesystem::path& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(path.wstring().c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

int RunProgram(const std::vector<std::string>& command, const ProgramLimits&,
               const std::filesystem::path& in, const std::filesystem::path& out,
               const std::filesystem::path& err) {
    // The command line is UTF-16: an argument that is no UTF-8 cannot be
    // passed at all.
    std::wstring line;
    for (const std::string& word : command) {
        std::wstring wide;
        if (!WideFromUtf8(word, wide)) {
            ADD_FAILURE() << "an argument is not UTF-8: no Windows command line can carry it";
            return -1;
        }
        line += (line.empty() ? L"" : L" ") + Quoted(wide);
    }
    const HANDLE input = Inherited(in, GENERIC_READ, OPEN_EXISTING);
    const HANDLE output = Inherited(out, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE errors = Inherited(err, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = errors;
    PROCESS_INFORMATION process{};
    const bool opened = input != INVALID_HANDLE_VALUE && output != INVALID_HANDLE_VALUE &&
                        errors != INVALID_HANDLE_VALUE;
    bool started = false;
    DWORD startError = opened ? 0 : GetLastError();
    // Wine under a full machine has failed a start with ERROR_INTERNAL_ERROR
    // while many programs started at once; the program never ran, so it is
    // started once more.
    for (int attempt = 0; opened && !started && attempt < 2; ++attempt) {
        if (attempt > 0) {
            Sleep(200);
        }
        started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                 &startup, &process);
        startError = started ? 0 : GetLastError();
        if (startError != ERROR_INTERNAL_ERROR) {
            break;
        }
    }
    for (const HANDLE handle : {input, output, errors}) {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    if (!started) {
        ADD_FAILURE() << "cannot start " << command.at(0) << ": error " << startError;
        return -1;
    }
    CloseHandle(process.hThread);
    int status = -1;
    if (WaitForSingleObject(process.hProcess, ProgramTimeoutSeconds * 1000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        ADD_FAILURE() << command.at(0) << " did not finish within " << ProgramTimeoutSeconds
                      << " s";
    } else {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        status = static_cast<int>(code);
    }
    CloseHandle(process.hProcess);
    return status;
}

bool CanRunUnprivileged() {
    return false; // no other user to become under Wine
}

// Windows offers no FIFO that a program opens by name as a file: each gate
// is a file that holds its text from the start, and the programs go on as
// they come.
StartGates::StartGates(const std::filesystem::path& folder, std::size_t count,
                       const std::string& text)
    : text_(text) {
    for (std::size_t i = 0; i < count; ++i) {
        paths_.push_back(folder / ("gate-" + std::to_string(i)));
        std::ofstream(paths_.back(), std::ios::binary) << text_;
    }
}

void StartGates::Open() {}

} // namespace brenvola
