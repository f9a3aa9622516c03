#pragma once

#include <vector>

#include "cli/commands.h"

namespace brenvola {

// brenvola-image's command line: its name, description, version, footer and
// commands with their options and help. The program parses with it; the
// completion and the manual are generated from it.
std::vector<Command> SetUpProgram(CLI::App& program);

} // namespace brenvola
