#pragma once

#include <string>
#include <string_view>

namespace brenvola {

// A caption or a typed word in the form two of them are matched in: ASCII
// letters in lower case, the accented Latin-1 letters as their base letter
// ("Retenção" and "retencao" match). Bytes that are not UTF-8 stay as they are.
std::string FoldForMatching(std::string_view utf8);

} // namespace brenvola
