#include "common/program_arguments.h"

#include "common/wide_text.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace brenvola {

namespace {

// Old consoles refuse a single write of more than about 64 KiB.
constexpr DWORD ConsoleChunk = 8192;

// The stream's console, or nothing when it goes to a file or a pipe.
HANDLE ConsoleOf(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
        return nullptr;
    }
    return handle;
}

// UTF-8 as UTF-16; a byte that is not UTF-8 becomes U+FFFD.
std::wstring ShownOnConsole(std::string_view text) {
    if (text.empty() || text.size() > INT_MAX) {
        return {};
    }
    const int inLength = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), inLength, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), inLength, wide.data(), length);
    return wide;
}

} // namespace

ProgramArguments::ProgramArguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr) {
        for (int i = 0; i < count; ++i) {
            texts_.push_back(Utf8FromWide(wide[i]));
        }
        LocalFree(wide);
    } else {
        texts_.assign(argv, argv + argc); // no Unicode command line: the best there is
    }
    for (std::string& text : texts_) {
        pointers_.push_back(text.data());
    }
    pointers_.push_back(nullptr);
}

void PrepareStandardStreams() {
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool WriteText(std::FILE* stream, std::string_view text) {
    const HANDLE console = ConsoleOf(stream);
    if (console == nullptr) {
        return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    }
    if (std::fflush(stream) != 0) {
        return false;
    }
    const std::wstring wide = ShownOnConsole(text);
    std::size_t at = 0;
    while (at < wide.size()) {
        DWORD count = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, ConsoleChunk));
        // A surrogate pair stays in one write.
        if (at + count < wide.size() && IS_HIGH_SURROGATE(wide[at + count - 1])) {
            --count;
        }
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + at, count, &written, nullptr) || written == 0) {
            return false;
        }
        at += written;
    }
    return true;
}

} // namespace brenvola
