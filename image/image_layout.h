#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace brenvola {

// The settings of the configuration memory, in address order.
enum class SettingId : int {
    Serv0,
    Serv1,
    Serv2,
    Serv3,
    Port0,
    Port1,
    Port2,
    Port3,
    Dns,
    Pin,
    User,
    Senha,
    Ilive,
    TempoPgm,
    Pgm,
    E1,
    E2,
    Band,
    Apn,
    Mode,
};
constexpr std::size_t SettingCount = 20;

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
    int lowest;               // Word and ListPosition: kept on load when
    int highest;              // lowest <= value <= highest
    int defaultNumber;        // Word and ListPosition default
    const char* defaultText;  // Text default (8-bit)
    const char* const* items; // ListPosition: captions (UTF-8), null-ended
};

// One row per setting, in SettingId order.
extern const std::array<SettingLayout, SettingCount> ImageLayout;

// A table with one row per setting, from its rows: it does not compile with
// a row missing or one too many.
template <typename Row, std::size_t N>
constexpr std::array<Row, SettingCount> OneRowPerSetting(const Row (&rows)[N]) {
    static_assert(N == SettingCount, "give every setting its row in this table, and no more");
    std::array<Row, SettingCount> table{};
    for (std::size_t i = 0; i < N; ++i) {
        table[i] = rows[i];
    }
    return table;
}

const SettingLayout& LayoutOf(SettingId id);

// The DNS server used where none is stored or typed.
extern const char* const DefaultDnsServer;

constexpr std::uint8_t FlagOn = 0x31;
constexpr std::uint8_t FlagOff = 0x30;

// A decoded or to-be-encoded setting; which member counts depends on the
// setting's encoding. The encoder decides the bytes.
struct SettingValue {
    std::string text;        // Text: 8-bit (Windows-1252)
    std::int32_t number = 0; // Word: the value, of which the low 16 bits are
                             // stored; ListPosition: -1 (no item) to the last
                             // position, of which the low 8 bits are stored
    bool on = false;         // Flag
};

class SettingValues {
public:
    SettingValue& operator[](SettingId id) { return values_[static_cast<std::size_t>(id)]; }
    const SettingValue& operator[](SettingId id) const {
        return values_[static_cast<std::size_t>(id)];
    }

private:
    std::array<SettingValue, SettingCount> values_;
};

// What a setting's bytes hold, and whether a load keeps it: the one place
// that decides which values a load replaces by their defaults.
struct HeldSetting {
    std::string bytes;        // Text: up to its zero byte, or the whole field when unterminated
    std::uint32_t number = 0; // Word: the value; ListPosition: the position; Flag: the byte
    bool kept = false;        // a text with its zero byte, a number within lowest..highest,
                              // a flag byte of 0x30 or 0x31 (any other byte reads as off)
};
HeldSetting ImageHeldSetting(SettingId id, const std::uint8_t* image);

// Reads every setting; unterminated texts and out-of-range numbers take their
// defaults, Mode is on exactly when its byte is 0x31.
SettingValues ImageDecodeSettings(const std::uint8_t* image);

// Erases the whole image to 0xFF, then writes every setting with its codec.
void ImageEncodeSettings(const SettingValues& values, std::uint8_t* image);

} // namespace brenvola
