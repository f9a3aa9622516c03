#pragma once

#include <string>

#include "image/image_layout.h"
#include "profile/given_value.h"

namespace brenvola {

// A -s option, KEY=VALUE: the setting, the key as spelled and the value's text.
struct SetOption {
    SettingId id;
    std::string key;
    GivenValue value;
};

// Parses a -s option. A refusal shows no secret's value, however the option
// was mistyped ("Senha:(hidden)", "Senha(hidden)").
bool ParseSetOption(const std::string& option, SetOption& out, std::string& error);

} // namespace brenvola
