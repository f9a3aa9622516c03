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

// What the mark holds besides a window's process id: 0 while its launch
// checks the image (a new mapping is zeros), GaveUp once it refused it.
constexpr LONG Checking = 0;
constexpr LONG GaveUp = -1;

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

struct ProgramWindows {
    const std::wstring* program; // the program file's name
    RECT last;
    bool found;
};

bool SamePathIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Notes the place of each shown main window whose process runs the program;
// the one furthest down and right is the last.
BOOL CALLBACK NoteProgramWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<ProgramWindows*>(data);
    if (!IsWindowVisible(window) || IsIconic(window) || GetWindow(window, GW_OWNER) != nullptr) {
        return TRUE;
    }
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, owner);
    if (!process) {
        return TRUE;
    }
    std::wstring image(32768, L'\0');
    DWORD length = static_cast<DWORD>(image.size());
    const bool named = QueryFullProcessImageNameW(process, 0, &image[0], &length) != 0;
    CloseHandle(process);
    RECT place{};
    // By the program's name: the path the launcher was started by may be a
    // short form of the one the system gives.
    image.resize(named ? length : 0);
    const std::wstring name = image.substr(image.find_last_of(L'\\') + 1);
    if (named && SamePathIgnoringCase(name, *search->program) && GetWindowRect(window, &place) &&
        (!search->found || place.left + place.top > search->last.left + search->last.top)) {
        search->last = place;
        search->found = true;
    }
    return TRUE;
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

CascadedPlace PlaceBesideOpenWindows(const std::wstring& program) {
    ProgramWindows search{&program, {}, false};
    EnumWindows(NoteProgramWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found) {
        return {};
    }
    // One caption's height down and right, as Windows cascades; back to the
    // work area's corner when that would leave it.
    const long step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    CascadedPlace place{true, search.last.left + step, search.last.top + step};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&search.last, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const long width = search.last.right - search.last.left;
        const long height = search.last.bottom - search.last.top;
        if (place.x + width > monitor.rcWork.right || place.y + height > monitor.rcWork.bottom) {
            place.x = monitor.rcWork.left;
            place.y = monitor.rcWork.top;
        }
    }
    return place;
}

bool MoveWindowOfProcess(unsigned long processId, const CascadedPlace& place) {
    WindowSearch search{static_cast<DWORD>(processId), nullptr};
    for (DWORD waited = 0; !search.found && waited < WindowWaitMs; waited += PollMs) {
        EnumWindows(TakeProcessWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found) {
            Sleep(PollMs);
        }
    }
    return search.found &&
           SetWindowPos(search.found, nullptr, static_cast<int>(place.x), static_cast<int>(place.y),
                        0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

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

// The mark's one value, as a view of the mapping; null when it cannot be
// mapped.
static volatile LONG* MarkValue(void* handle) {
    return handle ? static_cast<volatile LONG*>(MapViewOfFile(static_cast<HANDLE>(handle),
                                                              FILE_MAP_WRITE, 0, 0, sizeof(DWORD)))
                  : nullptr;
}

static void Unmap(volatile LONG* view) {
    UnmapViewOfFile(const_cast<LONG*>(view));
}

void WindowMark::RecordWindowProcess(unsigned long processId) {
    if (volatile LONG* view = MarkValue(handle_)) {
        InterlockedExchange(view, static_cast<LONG>(processId));
        Unmap(view);
    }
}

void WindowMark::GiveUp() {
    if (volatile LONG* view = MarkValue(handle_)) {
        InterlockedExchange(view, GaveUp);
        Unmap(view);
    }
}

WindowMark::Found WindowMark::BringWindowToFront() {
    volatile LONG* view = MarkValue(handle_);
    if (!view) {
        return Found::NoWindow;
    }
    // The first launch records its window's process right after starting it,
    // and the window shows a moment later; or it refuses the image (a box
    // the user reads) and gives the mark up.
    HWND window = nullptr;
    bool taken = false;
    for (DWORD waited = 0; !window && !taken && waited < WindowWaitMs; waited += PollMs) {
        // Only one of several waiting launches takes it over.
        taken = InterlockedCompareExchange(view, Checking, GaveUp) == GaveUp;
        WindowSearch search{static_cast<DWORD>(*view), nullptr};
        if (!taken && search.processId != static_cast<DWORD>(Checking)) {
            EnumWindows(TakeProcessWindow, reinterpret_cast<LPARAM>(&search));
        }
        window = search.found;
        if (!window && !taken) {
            Sleep(PollMs);
        }
    }
    Unmap(view);
    if (taken) {
        return Found::GivenUp;
    }
    if (!window) {
        return Found::NoWindow;
    }
    if (IsIconic(window)) {
        ShowWindow(window, SW_RESTORE);
    }
    // A message box the window shows is what must come up.
    SetForegroundWindow(GetLastActivePopup(window));
    return Found::Window;
}

} // namespace brenvola
