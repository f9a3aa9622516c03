#include "window/image_in_use.h"

#include "common/wide_text.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace brenvola {

// The file is asked again, sharing everything: only a sharing violation (a
// program that opened it sharing no reading) or a lock violation (its first
// byte locked) says that it is there and in use. A missing file, a pulled
// card, a file emptied or removed meanwhile all give other answers.
bool ImageInUseElsewhere(const char* path) {
    std::wstring widePath;
    if (!WideFromUtf8(path, widePath)) {
        return false;
    }
    HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
    }
    unsigned char byte = 0;
    DWORD got = 0;
    const bool read = ReadFile(file, &byte, 1, &got, nullptr) != 0;
    const DWORD error = read ? ERROR_SUCCESS : GetLastError();
    CloseHandle(file);
    return !read && error == ERROR_LOCK_VIOLATION;
}

} // namespace brenvola
