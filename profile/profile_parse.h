#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/image_layout.h"
#include "profile/given_value.h"

namespace brenvola {

// One setting a profile gives: the key as spelled and the line it is on
// (from 1).
struct ProfileAssignment {
    SettingId id = SettingId::Serv0;
    std::string key;
    GivenValue value;
    std::size_t line = 0;
};

// Why a profile's text is no profile.
enum class ProfileErrorKind {
    // Of the text as a whole; no place.
    Utf32Mark,      // starts with a UTF-32 byte order mark
    Utf16OddLength, // starts with a UTF-16 mark but has an odd number of bytes
    Utf16LoneHalf,  // starts with a UTF-16 mark but holds an unpaired surrogate
    // At line and column.
    NulByte,   // a NUL byte
    NotUtf8,   // bytes that are not UTF-8
    Malformed, // not JSON: malformed tells how
    // At line (the line of the key being read).
    Empty,               // nothing but white space
    NotAnObject,         // the text is no JSON object (a value, or an object in a value)
    ListNotObject,       // the text is a JSON list
    UnknownSetting,      // key: names no setting
    DuplicateSetting,    // key: a setting given twice; firstLine: where first
    DuplicateFileKey,    // key: the "file" key given twice
    NullValue,           // key's value is null
    BinaryValue,         // key's value is binary data
    ObjectValue,         // key's value is an object
    ListValue,           // key's value is a list
    TextExpected,        // key's value must be a text in quotes
    WholeNumberExpected, // key's value is a fraction, an exponent or too large;
                         // number: its digits, empty for a secret setting
    Unknown,             // the JSON reader failed without saying where
};

enum class MalformedJson {
    EndsEarly,       // the text ends before the object is closed
    AfterObject,     // only white space may follow the object
    LoneSurrogate,   // a \uD800 to \uDFFF escape without its other half
    ControlInQuotes, // character: a control character inside quotes
    BadEscape,       // a backslash escape that JSON does not have
    TextInQuotes,    // unexpected text in quotes (a comma or a colon missing?)
    Punctuation,     // character: an unexpected { } [ ] , or :
    BareWord,        // a word or number JSON does not take (a text without quotes)
};

struct ProfileError {
    ProfileErrorKind kind = ProfileErrorKind::Unknown;
    std::size_t line = 0;   // 0: no place
    std::size_t column = 0; // 0: no column; counts characters from 1
    // The key whose value the error is about, as spelled (UnknownSetting,
    // Duplicate...: the key itself); none when the error is not about a key.
    std::optional<std::string> key;
    std::size_t firstLine = 0; // DuplicateSetting
    MalformedJson malformed{}; // Malformed
    char32_t character = 0;    // ControlInQuotes, Punctuation
    std::string number;        // WholeNumberExpected, not of a secret
};

struct ParsedProfile {
    bool ok = false;
    std::vector<ProfileAssignment> assignments; // ok: in the text's order
    ProfileError error;                         // !ok: the first error
};

// A profile: one JSON object whose keys are setting names, in any letter
// case, each at most once, and white space after it; UTF-8, or UTF-16
// starting with its byte order mark (as PowerShell 5.1 saves text). The key
// "file", which show's JSON Lines put first, is taken and ignored. Values
// are not checked here (TakeGivenValue, or CheckProfile below). No error
// holds a secret's value.
ParsedProfile ParseProfile(std::string_view text);

} // namespace brenvola
