#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/image_layout.h"

// The setting named by text, whatever its letter case ("apn", "SERV0").
std::optional<SettingId> FindSetting(std::string_view name);

// The caption of the window's label for a setting (UTF-8), e.g. "Servidor 1".
const char* WindowCaption(SettingId id);

// The settings in the order the window shows them, top to bottom.
extern const SettingId WindowOrder[SettingCount];

// Pin and Senha: shown only on request.
bool IsSecret(SettingId id);

// The items of a list setting as the window shows them (UTF-8); empty for
// the other settings.
std::vector<std::string> ListCaptions(SettingId id);
