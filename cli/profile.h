#pragma once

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

// A profile: one JSON object whose keys are setting names, in any letter
// case, each at most once; UTF-8, or UTF-16 starting with its byte order
// mark (as PowerShell 5.1 saves text). Appends one Assignment per key. On failure
// returns false and error names the place ("NAME:LINE: ..."); nothing is
// appended then.
bool ParseProfile(std::string_view json, const std::string& sourceName,
                  std::vector<Assignment>& out, std::string& error);

// A -s option, KEY=VALUE.
bool ParseSetOption(const std::string& option, Assignment& out, std::string& error);

// The value as given, for messages: JSON strings in quotes, cut to a
// readable length; a secret's value only by its length.
std::string ShownValue(SettingId id, const GivenValue& value);

// A command-line argument for a message; in one that reads as a secret's
// KEY=VALUE ("Senha=..."), the value is hidden.
std::string ShownArgument(const std::string& argument);

} // namespace brenvola
