#pragma once

#include <string>

#include "image/image_layout.h"
#include "profile/given_value.h"
#include "profile/profile_file.h"
#include "profile/profile_parse.h"
#include "profile/value_rules.h"

namespace brenvola {

// What brenvola-image says of a profile it refuses and of a value it cannot
// take. name is the profile as messages show it ("cards.json", "<stdin>").
// No text holds a secret's value.

// "NAME: larger than 1 MiB, which no profile is".
std::string ProfileFileText(const std::string& name, const ProfileFile& file);

// "NAME:LINE: ...", "NAME:LINE:COLUMN: malformed JSON: ...".
std::string ProfileErrorText(const std::string& name, const ProfileError& error);

// Why a value is refused: "a port is a number", "outside 1 to 99".
std::string ValueRefusalText(SettingId id, const ValueRefusal& refusal);

// The value as given, for messages: JSON strings in quotes, cut to a
// readable length; a secret's value only by its length, or by its JSON kind
// when it is not a string.
std::string ShownValue(SettingId id, const GivenValue& value);

} // namespace brenvola
