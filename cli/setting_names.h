#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/image_layout.h"
#include "image/server_checks.h"

// The setting named by text, whatever its letter case ("apn", "SERV0").
std::optional<SettingId> FindSetting(std::string_view name);

// The caption of the window's label for a setting (UTF-8), e.g. "Servidor 1".
const char* WindowCaption(SettingId id);

// The settings in the order the window shows them, top to bottom.
extern const SettingId WindowOrder[SettingCount];

// A refusal of the save with the keys it is about: "Servidor 2 preenchimento
// incorreto (Serv1, Port1)"; the keys count from 0, the window's words from 1.
std::string ServerProblemText(const ServerProblem& problem);

// Pin and Senha: shown only on request.
bool IsSecret(SettingId id);

// The items of a list setting as the window shows them (UTF-8); empty for
// the other settings.
std::vector<std::string> ListCaptions(SettingId id);
