#pragma once

// The device's configuration memory map, written out from the device's
// documentation rather than taken from the program's own layout table, so
// that a slip in the table shows up as a test failure. No Qt: the image tests
// and the window tests share it.

#include <cstddef>

namespace brenvola {

namespace Address {
constexpr unsigned Serv0 = 0, Serv1 = 41, Serv2 = 82, Serv3 = 123;
constexpr unsigned Port0 = 164, Port1 = 170, Port2 = 176, Port3 = 182;
constexpr unsigned Dns = 188, Pin = 204, User = 225, Senha = 241;
constexpr unsigned Ilive = 257, TempoPgm = 259, Pgm = 261, E1 = 262, E2 = 263;
constexpr unsigned Band = 689, Apn = 690, Mode = 721;
} // namespace Address

enum class Stored { Text, Word, ListPosition, Flag };

struct DeviceSetting {
    const char* name;
    unsigned address;
    unsigned width;
    Stored stored;
};

// In address order.
constexpr DeviceSetting DeviceSettings[] = {
    {"Serv0", Address::Serv0, 41, Stored::Text},
    {"Serv1", Address::Serv1, 41, Stored::Text},
    {"Serv2", Address::Serv2, 41, Stored::Text},
    {"Serv3", Address::Serv3, 41, Stored::Text},
    {"Port0", Address::Port0, 6, Stored::Text},
    {"Port1", Address::Port1, 6, Stored::Text},
    {"Port2", Address::Port2, 6, Stored::Text},
    {"Port3", Address::Port3, 6, Stored::Text},
    {"Dns", Address::Dns, 16, Stored::Text},
    {"Pin", Address::Pin, 5, Stored::Text},
    {"User", Address::User, 16, Stored::Text},
    {"Senha", Address::Senha, 16, Stored::Text},
    {"Ilive", Address::Ilive, 2, Stored::Word},
    {"TempoPgm", Address::TempoPgm, 2, Stored::Word},
    {"Pgm", Address::Pgm, 1, Stored::ListPosition},
    {"E1", Address::E1, 1, Stored::ListPosition},
    {"E2", Address::E2, 1, Stored::ListPosition},
    {"Band", Address::Band, 1, Stored::ListPosition},
    {"Apn", Address::Apn, 31, Stored::Text},
    {"Mode", Address::Mode, 1, Stored::Flag},
};
constexpr std::size_t DeviceSettingCount = sizeof DeviceSettings / sizeof DeviceSettings[0];

// Bytes that belong to no setting.
struct FreeRange {
    unsigned first;
    unsigned last;
};
constexpr FreeRange FreeRanges[] = {{209, 224}, {264, 688}, {722, 2047}};

} // namespace brenvola
