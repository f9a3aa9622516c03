#pragma once

#include <array>

#include "image/image_layout.h"
#include "image/setting_rules.h"

namespace brenvola {

// The order in which the window fills its controls from the image and reads
// them back for a save: the window's own order of the settings
// (WindowFields), except that the relay time comes first. That matters once:
// when neither the relay time nor the keep-alive interval holds a number, the
// save reports the relay time.
inline std::array<SettingId, SettingCount> WindowFillOrder() {
    std::array<SettingId, SettingCount> order{};
    std::size_t next = 0;
    order[next++] = SettingId::TempoPgm;
    for (const SettingField& field : WindowFields) {
        if (field.id != SettingId::TempoPgm) {
            order[next++] = field.id;
        }
    }
    return order;
}

} // namespace brenvola
