#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cli/entry_rules.h"
#include "image/image_layout.h"

namespace brenvola {

// One setting to change, as given, and where it was given for messages
// ("cards.json:3" or "-s").
struct Assignment {
    SettingId id;
    std::string key; // as the caller spelled it
    GivenValue value;
    std::string where;
};

// The largest profile read: a whole profile is under 1 KiB, so that a device
// or an endless pipe given by mistake is refused before it fills memory.
constexpr std::size_t ProfileSizeLimit = 1024 * 1024;

// A profile: one JSON object whose keys are setting names, in any letter
// case, each at most once, and white space after it; UTF-8, or UTF-16
// starting with its byte order mark (as PowerShell 5.1 saves text). The key
// "file", which show's JSON Lines put first, is taken and ignored. Appends
// one Assignment per setting. On failure returns false and error names the
// place ("NAME:LINE: ...", "NAME:LINE:COLUMN: malformed JSON: ...") in this
// program's words, never the JSON library's, and never with a secret's
// value; nothing is appended then.
bool ParseProfile(std::string_view json, const std::string& sourceName,
                  std::vector<Assignment>& out, std::string& error);

// A -s option, KEY=VALUE. A refusal shows no secret's value, however the
// option was mistyped ("Senha:(hidden)", "Senha(hidden)").
bool ParseSetOption(const std::string& option, Assignment& out, std::string& error);

// The value as given, for messages: JSON strings in quotes, cut to a
// readable length; a secret's value only by its length, or by its JSON kind
// when it is not a string.
std::string ShownValue(SettingId id, const GivenValue& value);

} // namespace brenvola
