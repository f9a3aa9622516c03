#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "open_window_windows.h"

#include <cstdint>
#include <cwchar>

namespace brenvola {
namespace {

// How long a second launch waits for the first one to record its window's
// process, and for that process's window to show.
constexpr DWORD WindowWaitMs = 10000;
constexpr DWORD PollMs = 50;

// The folder's path as the file system holds it: long names, true case, the
// drive rather than a \\?\ prefix; the given path when it cannot be read.
std::wstring TruePath(const std::wstring& folder) {
    HANDLE handle = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return folder;
    }
    std::wstring path(GetFinalPathNameByHandleW(handle, nullptr, 0, FILE_NAME_NORMALIZED), L'\0');
    DWORD length =
        path.empty() ? 0
                     : GetFinalPathNameByHandleW(handle, &path[0], static_cast<DWORD>(path.size()),
                                                 FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    if (length == 0 || length >= path.size()) {
        return folder;
    }
    path.resize(length);
    return path;
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK TakeProcessWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window) ||
        GetWindow(window, GW_OWNER) != nullptr) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

// The mark's object name for a folder.
std::wstring WindowMarkName(const std::wstring& folder) {
    std::wstring path = TruePath(folder);
    // Windows paths ignore case; the object name must too.
    if (!path.empty()) {
        CharUpperBuffW(&path[0], static_cast<DWORD>(path.size()));
    }
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/')) {
        path.pop_back();
    }
    // Object names are short; FNV-1a of the path's UTF-16 units stands for it.
    std::uint64_t hash = 14695981039346656037ull;
    for (wchar_t unit : path) {
        hash ^= static_cast<std::uint16_t>(unit);
        hash *= 1099511628211ull;
    }
    wchar_t hex[17];
    std::swprintf(hex, 17, L"%016llx", static_cast<unsigned long long>(hash));
    return std::wstring(L"Local\\Brenvola.Window.") + hex;
}

} // namespace

WindowMark::WindowMark(const std::wstring& folder) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE handle = CreateFileMappingW(INVALID_HANDLE_VALUE, &inherited, PAGE_READWRITE, 0,
                                       sizeof(DWORD), WindowMarkName(folder).c_str());
    alreadyOpen_ = handle != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
    handle_ = handle;
}

WindowMark::~WindowMark() {
    if (handle_) {
        CloseHandle(static_cast<HANDLE>(handle_));
    }
}

void WindowMark::RecordWindowProcess(unsigned long processId) {
    if (!handle_) {
        return;
    }
    auto* view = static_cast<volatile LONG*>(
        MapViewOfFile(static_cast<HANDLE>(handle_), FILE_MAP_WRITE, 0, 0, sizeof(DWORD)));
    if (!view) {
        return;
    }
    InterlockedExchange(view, static_cast<LONG>(processId));
    UnmapViewOfFile(const_cast<LONG*>(view));
}

bool WindowMark::BringWindowToFront() const {
    if (!handle_) {
        return false;
    }
    auto* view = static_cast<volatile LONG*>(
        MapViewOfFile(static_cast<HANDLE>(handle_), FILE_MAP_READ, 0, 0, sizeof(DWORD)));
    if (!view) {
        return false;
    }
    // The first launch records its window's process right after starting it,
    // and the window shows a moment later.
    HWND window = nullptr;
    for (DWORD waited = 0; !window && waited < WindowWaitMs; waited += PollMs) {
        // A read-only view: an aligned volatile read, not an interlocked
        // one, which would write.
        WindowSearch search{static_cast<DWORD>(*view), nullptr};
        if (search.processId != 0) {
            EnumWindows(TakeProcessWindow, reinterpret_cast<LPARAM>(&search));
        }
        window = search.found;
        if (!window) {
            Sleep(PollMs);
        }
    }
    UnmapViewOfFile(const_cast<LONG*>(view));
    if (!window) {
        return false;
    }
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
    }
    // A message box the window shows is what must come up.
    SetForegroundWindow(GetLastActivePopup(window));
    return true;
}

} // namespace brenvola
