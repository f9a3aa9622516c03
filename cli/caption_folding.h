#pragma once

#include <string>
#include <string_view>

namespace brenvola {

// The text folded for matching a caption: lower case, accents dropped
// ("Retenção" and "RETENCAO" fold alike). Latin-1 letters only.
std::string FoldForMatching(std::string_view utf8);

} // namespace brenvola
