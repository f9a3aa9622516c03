#pragma once

#include <nlohmann/json.hpp>

#include "image/image_layout.h"

namespace brenvola {

// An image's settings as a profile, the form brenvola-image show --json prints
// and set --profile reads back: keys in address order, texts and ports as
// strings, the two numbers as numbers, lists by caption, Mode as a boolean.
// Pin and Senha only with secrets.
nlohmann::ordered_json ProfileObject(const SettingValues& values, bool secrets);

} // namespace brenvola
