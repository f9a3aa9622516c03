#pragma once

#include "image/image_layout.h"

namespace brenvola {

// The order in which the window fills its controls from the image and reads
// them back for a save. It matters once: the save reads the relay time before
// the keep-alive interval, so that when both hold no number the relay time
// is the one reported.
constexpr SettingId WindowFillOrder[] = {
    SettingId::Band,     SettingId::Mode,  SettingId::Pgm,   SettingId::E1,    SettingId::E2,
    SettingId::TempoPgm, SettingId::Pin,   SettingId::Apn,   SettingId::User,  SettingId::Senha,
    SettingId::Ilive,    SettingId::Dns,   SettingId::Serv0, SettingId::Port0, SettingId::Serv1,
    SettingId::Port1,    SettingId::Serv2, SettingId::Port2, SettingId::Serv3, SettingId::Port3,
};
static_assert(sizeof(WindowFillOrder) / sizeof(WindowFillOrder[0]) == SettingCount,
              "WindowFillOrder: give every setting its place");

} // namespace brenvola
