#pragma once

#include <string>

namespace brenvola {

// A value as the user gave it: a profile's JSON string, integer or boolean,
// or the text of brenvola-image's -s option.
struct GivenValue {
    enum class Kind { Text, Integer, Boolean };
    Kind kind = Kind::Text;
    std::string text; // Text: UTF-8; Integer: its decimal digits, with '-' if negative
    bool boolean = false;
};

} // namespace brenvola
