// foreground_window.exe: prints the caption of the window in front (the
// system's foreground window), UTF-8, or nothing when there is none.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>

int wmain() {
    const HWND window = GetForegroundWindow();
    if (!window) {
        return 1;
    }
    std::wstring title(GetWindowTextLengthW(window) + 1, L'\0');
    title.resize(GetWindowTextW(window, &title[0], static_cast<int>(title.size())));
    std::string out(title.size() * 4 + 1, '\0');
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, title.c_str(), static_cast<int>(title.size()), &out[0],
                            static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(length > 0 ? length : 0);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
