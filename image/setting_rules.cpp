#include "image/setting_rules.h"

#include "common/int_conversion.h"

#include <cstdint>

namespace {

constexpr std::int32_t PortCeiling = 65535;

std::u16string DefaultWhenEmptyOrZero(std::u16string_view text, std::u16string_view fallback) {
    if (text.empty() || StrToInt(text) == 0) {
        return std::u16string(fallback);
    }
    return std::u16string(text);
}

} // namespace

std::u16string PortAfterExit(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    if (StrToInt(text) > PortCeiling) {
        return u"65535";
    }
    return std::u16string(text);
}

std::u16string KeepAliveAfterExit(std::u16string_view text) {
    return DefaultWhenEmptyOrZero(text, u"10");
}

std::u16string RelayTimeAfterExit(std::u16string_view text) {
    return DefaultWhenEmptyOrZero(text, u"1");
}
