#pragma once

#include <string>

#include "image/image_layout.h"
#include "image/server_checks.h"
#include "image/setting_rules.h" // captions, window order, secrets
#include "image/setting_shown.h" // names, list captions, shown values

namespace brenvola {

// A refusal of the save with the keys it is about: "Servidor 2 preenchimento
// incorreto (Serv1, Port1)"; the keys count from 0, the window's words from 1.
std::string ServerProblemText(const ServerProblem& problem);

} // namespace brenvola
