#pragma once

#include <string>
#include <string_view>

namespace brenvola {

// Letter case of ASCII letters only: every other byte (an accented letter's
// UTF-8 bytes included) stays as it is, whatever the locale.
char AsciiLower(char c);
std::string AsciiLowered(std::string_view text);
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace brenvola
