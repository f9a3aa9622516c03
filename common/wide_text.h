#pragma once

#include <string>
#include <string_view>

namespace brenvola {

// UTF-8 and UTF-16 for the Windows wide-character API: the program keeps its
// paths and texts in UTF-8, the system takes and gives UTF-16.

// False, with out left empty, when utf8 is not valid UTF-8.
bool WideFromUtf8(std::string_view utf8, std::wstring& out);

// An unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

} // namespace brenvola
