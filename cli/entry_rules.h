#pragma once

#include <string>

#include "image/image_layout.h"

namespace brenvola {

// A value as the caller gave it: a -s option's text, or a profile's JSON
// string, integer or boolean.
struct GivenValue {
    enum class Kind { Text, Integer, Boolean };
    Kind kind = Kind::Text;
    std::string text; // Text: UTF-8; Integer: its decimal digits, with '-' if negative
    bool boolean = false;
};

// Turns a given value into the setting's value as the window would hold it
// after the user typed it and left the field: a port above 65535 becomes
// "65535", an empty or zero Ilive "10" and TempoPgm "1". Values the window
// could not hold are refused. Returns the reason for a refusal, or the empty
// text when out was set.
std::string TakeGivenValue(SettingId id, const GivenValue& given, SettingValue& out);

// The words a flag takes, in any letter case: each pair's first word turns
// it on, its second off.
struct FlagWordPair {
    const char* on;
    const char* off;
};
extern const FlagWordPair FlagWords[3];

} // namespace brenvola
