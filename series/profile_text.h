#pragma once

#include <string>

#include "image/image_layout.h"

namespace brenvola {

// The settings of an image as a profile, in the form brenvola-image show
// --json prints and set --profile reads: keys in address order, texts and
// ports as strings, the two numbers as numbers, lists by caption, Mode as a
// boolean. Pin and Senha only with secrets.
std::string ProfileText(const SettingValues& values, bool secrets);

} // namespace brenvola
