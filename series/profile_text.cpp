/*
 * Walks the setting ids from 0 to SettingCount - 1 and writes each value into a JSON object, its
 * encoding choosing between number, boolean and shown text.
 */
#include "series/profile_text.h"

#include <nlohmann/json.hpp>

#include "image/setting_rules.h"
#include "image/setting_shown.h"

namespace brenvola {

std::string ProfileText(const SettingValues& values, bool secrets) {
    // The ordered kind keeps the keys as inserted; the plain one would sort them by name.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < SettingCount; ++i) {
        const auto id = static_cast<SettingId>(i);
        if (IsSecret(id) && !secrets) {
            continue;
        }
        const SettingValue& value = values[id];
        switch (LayoutOf(id).encoding) {
        case SettingEncoding::Word:
            object[LayoutOf(id).name] = value.number;
            break;
        case SettingEncoding::Flag:
            object[LayoutOf(id).name] = value.on;
            break;
        default:
            object[LayoutOf(id).name] = ShownSetting(id, value);
            break;
        }
    }
    // Bytes that are not valid UTF-8 become the replacement character; the default handler would
    // throw.
    return object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

} // namespace brenvola
