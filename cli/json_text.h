#pragma once

#include <string>

namespace brenvola {

// JSON text as the library writes it, with DEL and the C1 controls escaped
// too (\u007f, \u0090), so that no control character reaches a terminal.
std::string JsonWithEscapedControls(const std::string& json);

} // namespace brenvola
