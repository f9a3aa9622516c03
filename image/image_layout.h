#pragma once

#include <array>
#include <cstdint>
#include <string>

// The twenty settings of the configuration memory, in address order.
enum SettingId : int {
    Serv0, Serv1, Serv2, Serv3,
    Port0, Port1, Port2, Port3,
    Dns, Pin, User, Senha,
    Ilive, TempoPgm,
    Pgm, E1, E2,
    Band, Apn, Mode,
    SettingCount
};

enum class SettingEncoding {
    Text,         // 8-bit characters and a zero byte within the width
    Word,         // big-endian 16-bit value
    ListPosition, // one byte, the selected item's position
    Flag,         // 0x31 on, 0x30 off
};

struct SettingLayout {
    SettingId id;
    const char* name;
    std::uint16_t address;
    std::uint8_t width;
    SettingEncoding encoding;
    std::uint16_t lowest;        // Word and ListPosition: kept on load when
    std::uint16_t highest;       // lowest <= value <= highest
    std::uint16_t defaultNumber; // Word and ListPosition default
    const char* defaultText;     // Text default (8-bit)
};

// One row per setting, indexed by SettingId.
extern const std::array<SettingLayout, SettingCount> ImageLayout;

// The DNS server used where none is stored or typed.
extern const char* const DefaultDnsServer;

constexpr std::uint8_t FlagOn = 0x31;
constexpr std::uint8_t FlagOff = 0x30;

// A decoded or to-be-encoded setting. Texts are 8-bit (Windows-1252).
// number holds a Word, a list position (0xFF for no selection when
// encoding) or a flag (non-zero = on).
struct SettingValue {
    std::string text;
    std::uint16_t number = 0;
};
using SettingValues = std::array<SettingValue, SettingCount>;

// Reads every setting; unterminated texts and out-of-range numbers take their
// defaults, Mode is on exactly when its byte is 0x31.
SettingValues ImageDecodeSettings(const std::uint8_t* image);

// Erases the whole image to 0xFF, then writes every setting with its codec.
void ImageEncodeSettings(const SettingValues& values, std::uint8_t* image);
