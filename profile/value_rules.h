#pragma once

#include <cstddef>
#include <optional>

#include "image/image_layout.h"
#include "profile/given_value.h"

namespace brenvola {

// Why a given value cannot be a setting's value. The values that say more
// are filled for the kinds that name them.
enum class ValueRefusalKind {
    PortBoolean,       // a port given as true or false
    PortNotNumber,     // a port that is no number (or holds a control character)
    PortTooLong,       // limit: the field's characters
    TextExpected,      // a text setting given a number or a boolean
    ControlCharacter,  // character, position (from 1)
    NotUtf8,           // the text is not UTF-8
    NoWindows1252Form, // character, position: no byte of the image's code page
    TextTooLong,       // limit; given: the bytes it takes
    WordBoolean,       // a number setting given true or false
    WordNotDigits,     // lowest, highest: the range
    WordOutside,       // lowest, highest
    ListBoolean,       // a list given true or false (its captions: ListCaptions)
    ListNoSuchItem,    // neither a caption nor a position of the list
    FlagNotOnOff,      // Mode given neither on, off, true, false, 1 nor 0
};

struct ValueRefusal {
    ValueRefusalKind kind = ValueRefusalKind::TextExpected;
    std::size_t limit = 0;
    std::size_t given = 0;
    char32_t character = 0;
    std::size_t position = 0;
    int lowest = 0;
    int highest = 0;
};

// Turns a given value into the setting's value as the window would hold it
// after the user typed it and left the field: a port above 65535 becomes
// "65535", an empty or zero Ilive "10" and TempoPgm "1"; a list takes an
// item's caption (any letter case, accents optional) or its position, Mode
// on/off/true/false/1/0. Values the window could not hold are refused: the
// refusal, and out untouched; nothing when out was set.
std::optional<ValueRefusal> TakeGivenValue(SettingId id, const GivenValue& given,
                                           SettingValue& out);

// The words Mode takes, in any letter case: each pair's first word turns it
// on, its second off.
struct FlagWordPair {
    const char* on;
    const char* off;
};
extern const FlagWordPair FlagWords[3];

} // namespace brenvola
