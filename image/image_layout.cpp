#include "image/image_layout.h"

#include "image/image_codecs.h"
#include "image/image_format.h"

#include <cstring>
#include <utility>

namespace brenvola {

namespace {

// Shared by the Dns row and DefaultDnsServer, so the two cannot differ; its 14 characters and zero
// byte fit the row's 16 bytes.
constexpr char DefaultDnsText[] = "208.67.222.222";

using E = SettingEncoding;
using S = SettingId;

// An item's index is the byte stored in the image, so reordering a list changes what existing
// images mean. The last index must match the row's highest: five bands, 0 to 4.
const char* const PgmItems[] = {"Pulso", "Retenção", nullptr};
const char* const InputItems[] = {"Evento ao fechar", "Evento ao abrir", nullptr};
const char* const BandItems[] = {"PGSM", "DCS", "PCS", "EGSM DCS (Outras)", "GSM850 PCS (Vivo)",
                                 nullptr};

} // namespace

const char* const DefaultDnsServer = DefaultDnsText;

namespace {

// The device's configuration memory. Texts are one byte wider than the
// longest text the window accepts, for the zero byte.
// clang-format off
constexpr SettingLayout LayoutRows[] = {
  // id           name        addr  wid   encoding        low  high  def  text            items
    {S::Serv0,    "Serv0",       0,  41,  E::Text,          0,    0,   0,  "",             nullptr},
    {S::Serv1,    "Serv1",      41,  41,  E::Text,          0,    0,   0,  "",             nullptr},
    {S::Serv2,    "Serv2",      82,  41,  E::Text,          0,    0,   0,  "",             nullptr},
    {S::Serv3,    "Serv3",     123,  41,  E::Text,          0,    0,   0,  "",             nullptr},
    {S::Port0,    "Port0",     164,   6,  E::Text,          0,    0,   0,  "",             nullptr},
    {S::Port1,    "Port1",     170,   6,  E::Text,          0,    0,   0,  "",             nullptr},
    {S::Port2,    "Port2",     176,   6,  E::Text,          0,    0,   0,  "",             nullptr},
    {S::Port3,    "Port3",     182,   6,  E::Text,          0,    0,   0,  "",             nullptr},
    {S::Dns,      "Dns",       188,  16,  E::Text,          0,    0,   0,  DefaultDnsText, nullptr},
    {S::Pin,      "Pin",       204,   5,  E::Text,          0,    0,   0,  "",             nullptr},
    {S::User,     "User",      225,  16,  E::Text,          0,    0,   0,  "",             nullptr},
    {S::Senha,    "Senha",     241,  16,  E::Text,          0,    0,   0,  "",             nullptr},
    {S::Ilive,    "Ilive",     257,   2,  E::Word,          1,   99,  10,  nullptr,        nullptr},
    {S::TempoPgm, "TempoPgm",  259,   2,  E::Word,          1,  999,   1,  nullptr,        nullptr},
    {S::Pgm,      "Pgm",       261,   1,  E::ListPosition,  0,    1,   0,  nullptr,        PgmItems},
    {S::E1,       "E1",        262,   1,  E::ListPosition,  0,    1,   0,  nullptr,        InputItems},
    {S::E2,       "E2",        263,   1,  E::ListPosition,  0,    1,   0,  nullptr,        InputItems},
    {S::Band,     "Band",      689,   1,  E::ListPosition,  0,    4,   0,  nullptr,        BandItems},
    {S::Apn,      "Apn",       690,  31,  E::Text,          0,    0,   0,  "",             nullptr},
    {S::Mode,     "Mode",      721,   1,  E::Flag,          0,    1,   0,  nullptr,        nullptr},
};
// clang-format on

} // namespace

const std::array<SettingLayout, SettingCount> ImageLayout = OneRowPerSetting(LayoutRows);

namespace {

SettingValue DecodeSetting(const SettingLayout& row, const std::uint8_t* image) {
    HeldSetting held = ImageHeldSetting(row.id, image);
    SettingValue value;
    switch (row.encoding) {
    case E::Text:
        value.text = held.kept ? std::move(held.bytes) : row.defaultText;
        break;
    case E::Word:
    case E::ListPosition:
        value.number = held.kept ? static_cast<std::int32_t>(held.number) : row.defaultNumber;
        break;
    case E::Flag:
        value.on = held.number == FlagOn; // any other byte reads as off
        break;
    }
    return value;
}

void EncodeSetting(const SettingLayout& row, const SettingValue& value, std::uint8_t* image) {
    switch (row.encoding) {
    case E::Text:
        // A text too long for its field is stored cut and reads back as the default.
        ImageSetString(row.address, value.text.c_str(), row.width, image);
        break;
    // For Ilive, 65541 is stored as 5, which a load keeps; 65536 is stored as 0 and loads as the
    // default 10.
    case E::Word:
        // The device keeps the low 16 bits of whatever number was given.
        ImageSetWord(row.address, static_cast<std::uint16_t>(value.number & 0xFFFF), image);
        break;
    // 255 lies above the highest position of each list, so no selection loads back as the row's
    // default.
    case E::ListPosition:
        // No selection (-1) arrives as 0xFF: the low 8 bits of the position.
        ImageSetByte(row.address, static_cast<std::uint8_t>(value.number & 0xFF), image);
        break;
    case E::Flag:
        ImageSetByte(row.address, value.on ? FlagOn : FlagOff, image);
        break;
    }
}

} // namespace

// Indexes by the enum's value, unchecked: a row out of SettingId order would give callers another
// setting's address and encoding.
const SettingLayout& LayoutOf(SettingId id) {
    return ImageLayout[static_cast<std::size_t>(id)];
}

HeldSetting ImageHeldSetting(SettingId id, const std::uint8_t* image) {
    const SettingLayout& row = LayoutOf(id);
    HeldSetting held;
    switch (row.encoding) {
    case E::Text: {
        char buffer[256]; // the widest field a width (one byte) can give
        const bool unterminated = ImageGetString(row.address, buffer, row.width, image);
        held.kept = !unterminated;
        held.bytes = unterminated ? std::string(buffer, row.width) : std::string(buffer);
        break;
    }
    case E::Word:
    case E::ListPosition: {
        std::uint16_t word = 0;
        std::uint8_t position = 0;
        if (row.encoding == E::Word) {
            ImageGetWord(row.address, word, image);
        } else {
            ImageGetByte(row.address, position, image);
        }
        held.number = row.encoding == E::Word ? word : position;
        held.kept = static_cast<int>(held.number) >= row.lowest &&
                    static_cast<int>(held.number) <= row.highest;
        break;
    }
    case E::Flag: {
        std::uint8_t flag = 0;
        ImageGetByte(row.address, flag, image);
        held.number = flag;
        held.kept = flag == FlagOn || flag == FlagOff;
        break;
    }
    }
    return held;
}

SettingValues ImageDecodeSettings(const std::uint8_t* image) {
    SettingValues values;
    for (const SettingLayout& row : ImageLayout) {
        values[row.id] = DecodeSetting(row, image);
    }
    return values;
}

// Whatever the buffer held is lost, free ranges included, so this cannot update one setting in
// place; image needs room for ImageSize bytes.
void ImageEncodeSettings(const SettingValues& values, std::uint8_t* image) {
    // Start from the erased memory: free ranges and the tails of texts are 0xFF.
    std::memset(image, 0xFF, ImageSize);
    // The settings share no byte, so the order of the table is as good as any.
    for (const SettingLayout& row : ImageLayout) {
        EncodeSetting(row, values[row.id], image);
    }
}

} // namespace brenvola
