#pragma once

#include <string>

namespace brenvola {

// The full path of the running program's file, however long; empty when
// Windows cannot say.
std::wstring ThisProgram();

} // namespace brenvola
