/*
 * Doubles a buffer until the running program's path fits.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "this_program_windows.h"

namespace brenvola {

std::wstring ThisProgram() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A cut path returns the buffer's size, so 300 characters fail at 260 and fit at 520.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        // Cut to fit: try a larger buffer.
        path.resize(path.size() * 2);
    }
}

} // namespace brenvola
