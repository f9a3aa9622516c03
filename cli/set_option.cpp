#include "cli/set_option.h"

#include "cli/shown_argument.h"
#include "image/setting_shown.h"

#include <optional>

namespace brenvola {

bool ParseSetOption(const std::string& option, SetOption& out, std::string& error) {
    const std::size_t equals = option.find('=');
    if (equals == std::string::npos) {
        error = "-s " + ShownSetOption(option) + ": KEY=VALUE is expected";
        return false;
    }
    const std::string key = option.substr(0, equals);
    const std::optional<SettingId> id = FindSetting(key);
    if (!id) {
        // Not the value: a misspelt Senha is still a password, and so is
        // what a key such as "Senha:x" holds.
        error = "-s: unknown setting \"" + ShownSetOption(key) + "\"";
        return false;
    }
    out.id = *id;
    out.key = key;
    out.value = GivenValue{};
    out.value.text = option.substr(equals + 1);
    return true;
}

} // namespace brenvola
