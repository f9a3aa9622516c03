/*
 * Converts with two system calls each way: the first asks for the length, the second fills a
 * buffer of that size. Lengths are passed explicitly, so no terminator is counted.
 */
#include "common/wide_text.h"

#include <climits>
#include <windows.h>

namespace brenvola {

bool WideFromUtf8(std::string_view utf8, std::wstring& out) {
    out.clear();
    // Empty text is a success, handled here because the system call rejects a length of zero.
    if (utf8.empty()) {
        return true;
    }
    if (utf8.size() > INT_MAX) {
        return false;
    }
    const int inLength = static_cast<int>(utf8.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inLength, nullptr, 0);
    if (length <= 0) {
        return false;
    }
    out.resize(static_cast<std::size_t>(length));
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), inLength, out.data(),
                            length) != length) {
        out.clear();
        return false;
    }
    return true;
}

std::string Utf8FromWide(std::wstring_view wide) {
    // One UTF-16 unit gives at most three UTF-8 bytes, so this bound keeps the result's length
    // within int. Longer text comes back empty, just like empty input.
    if (wide.empty() || wide.size() > INT_MAX / 3) {
        return {};
    }
    const int inLength = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), inLength, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), inLength, out.data(), length, nullptr, nullptr);
    return out;
}

} // namespace brenvola
