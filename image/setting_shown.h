#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/image_layout.h"

namespace brenvola {

// A setting's value as the window shows it, in UTF-8: a text as its field
// shows it, a number in unsigned decimal, a list's item caption (the
// position itself when it names no item), "on" or "off" for Mode.
std::string ShownSetting(SettingId id, const SettingValue& value);

// A list setting's item captions (UTF-8), in position order; none for the
// other settings.
std::vector<std::string> ListCaptions(SettingId id);

// The setting of a name (Serv0, dns, SENHA...), in any ASCII letter case.
std::optional<SettingId> FindSetting(std::string_view name);

} // namespace brenvola
