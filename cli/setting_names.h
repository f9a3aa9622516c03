#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/image_layout.h"
#include "image/server_checks.h"
#include "image/setting_rules.h" // captions, window order, secrets

namespace brenvola {

// The setting named by text, whatever its letter case ("apn", "SERV0").
std::optional<SettingId> FindSetting(std::string_view name);

// A refusal of the save with the keys it is about: "Servidor 2 preenchimento
// incorreto (Serv1, Port1)"; the keys count from 0, the window's words from 1.
std::string ServerProblemText(const ServerProblem& problem);

// The items of a list setting as the window shows them (UTF-8); empty for
// the other settings.
std::vector<std::string> ListCaptions(SettingId id);

} // namespace brenvola
