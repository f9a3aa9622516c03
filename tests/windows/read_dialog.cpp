// read_dialog.exe TITLE SECONDS [TEXT]: waits up to SECONDS for a dialog (a
// message box, an installer's page) whose caption is TITLE (or begins with
// it, when TITLE ends in "*") and, when TEXT is given, one of whose controls
// shows TEXT; prints its caption and the text of each of its controls
// (UTF-8, one line each), then presses its default button (OK, or an
// installer's "next"), as a user who read it would. Status 0 when a dialog
// was read, 1 when none came. The tests run it in the Wine prefix of the
// program whose dialog they read: what it prints is what the user sees.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Search {
    std::wstring title;
    bool prefix;
    std::wstring text;
    HWND found;
    std::wstring controls;
};

std::wstring TextOf(HWND window) {
    std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
    text.resize(GetWindowTextW(window, &text[0], static_cast<int>(text.size())));
    return text;
}

BOOL CALLBACK VisitControl(HWND control, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    const std::wstring text = TextOf(control);
    if (IsWindowVisible(control) && !text.empty()) {
        search->controls += text + L"\n";
    }
    return TRUE;
}

BOOL CALLBACK VisitWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    const std::wstring title = TextOf(window);
    const bool titled = search->prefix ? title.compare(0, search->title.size(), search->title) == 0
                                       : title == search->title;
    if (!IsWindowVisible(window) || wcscmp(className, L"#32770") != 0 || !titled) {
        return TRUE;
    }
    search->controls = title + L"\n";
    EnumChildWindows(window, VisitControl, data);
    if (search->text.empty() || search->controls.find(search->text) != std::wstring::npos) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

std::string Utf8(const std::wstring& text) {
    std::string out(text.size() * 4 + 1, '\0');
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                           &out[0], static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(length > 0 ? length : 0);
    return out;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 && argc != 4) {
        return 2;
    }
    Search search{argv[1], false, argc == 4 ? argv[3] : L"", nullptr, {}};
    if (!search.title.empty() && search.title.back() == L'*') {
        search.title.pop_back();
        search.prefix = true;
    }
    const DWORD deadline = GetTickCount() + static_cast<DWORD>(_wtoi(argv[2])) * 1000;
    for (;;) {
        EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found || GetTickCount() > deadline) {
            break;
        }
        Sleep(200);
    }
    if (!search.found) {
        return 1;
    }
    Sleep(300); // let the page finish drawing before it is left
    const std::string out = Utf8(search.controls);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(search.found, IDOK)));
    return 0;
}
