#include "image/setting_shown.h"

#include "common/ascii_case.h"
#include "common/text8bit_utf8.h"

namespace brenvola {

std::string ShownSetting(SettingId id, const SettingValue& value) {
    switch (LayoutOf(id).encoding) {
    case SettingEncoding::Text:
        return Utf8FromImageText(value.text);
    case SettingEncoding::Word:
        // Plain unsigned decimal: no sign, no leading zeros.
        return std::to_string(static_cast<unsigned>(value.number));
    case SettingEncoding::ListPosition: {
        const std::vector<std::string> captions = ListCaptions(id);
        const bool listed =
            value.number >= 0 && static_cast<std::size_t>(value.number) < captions.size();
        return listed ? captions[static_cast<std::size_t>(value.number)]
                      : std::to_string(value.number);
    }
    case SettingEncoding::Flag:
        return value.on ? "on" : "off";
    }
    return {};
}

std::vector<std::string> ListCaptions(SettingId id) {
    std::vector<std::string> captions;
    for (const char* const* item = LayoutOf(id).items; item != nullptr && *item != nullptr;
         ++item) {
        captions.emplace_back(*item);
    }
    return captions;
}

std::optional<SettingId> FindSetting(std::string_view name) {
    for (std::size_t i = 0; i < SettingCount; ++i) {
        const auto id = static_cast<SettingId>(i);
        if (SameIgnoringAsciiCase(name, LayoutOf(id).name)) {
            return id;
        }
    }
    return std::nullopt;
}

} // namespace brenvola
