// read_clipboard.exe: prints the text on the clipboard (UTF-8), as a program
// that pastes it would get it; status 1 when there is none. The series
// window's test copies a message box with Ctrl+C, which Qt answers on
// Windows with the box's title, text and buttons.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>

int wmain() {
    if (!OpenClipboard(nullptr)) {
        return 1;
    }
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = locked;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (text.empty()) {
        return 1;
    }
    std::string out(text.size() * 4 + 1, '\0');
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                           &out[0], static_cast<int>(out.size()), nullptr, nullptr);
    std::fwrite(out.data(), 1, length > 0 ? static_cast<std::size_t>(length) : 0, stdout);
    return 0;
}
