#include "image/image_file.h"
#include "image/image_layout.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using E = SettingEncoding;

// The device's memory map, written out once more from its documentation so
// that a slip in the program's table shows up here.
struct ExpectedRow {
    SettingId id;
    unsigned address;
    unsigned width;
    E encoding;
};

const ExpectedRow DeviceMap[] = {
    {Serv0, 0, 41, E::Text},       {Serv1, 41, 41, E::Text},      {Serv2, 82, 41, E::Text},
    {Serv3, 123, 41, E::Text},     {Port0, 164, 6, E::Text},      {Port1, 170, 6, E::Text},
    {Port2, 176, 6, E::Text},      {Port3, 182, 6, E::Text},      {Dns, 188, 16, E::Text},
    {Pin, 204, 5, E::Text},        {User, 225, 16, E::Text},      {Senha, 241, 16, E::Text},
    {Ilive, 257, 2, E::Word},      {TempoPgm, 259, 2, E::Word},   {Pgm, 261, 1, E::ListPosition},
    {E1, 262, 1, E::ListPosition}, {E2, 263, 1, E::ListPosition}, {Band, 689, 1, E::ListPosition},
    {Apn, 690, 31, E::Text},       {Mode, 721, 1, E::Flag},
};

struct Range {
    unsigned first;
    unsigned last;
};
const Range FreeRanges[] = {{209, 224}, {264, 688}, {722, 2047}};

std::vector<std::uint8_t> ImageOf(std::uint8_t fill) {
    return std::vector<std::uint8_t>(ImageSize, fill);
}

TEST(ImageLayoutTable, MatchesTheDeviceMemoryMap) {
    ASSERT_EQ(std::size(DeviceMap), static_cast<std::size_t>(SettingCount));
    for (const ExpectedRow& row : DeviceMap) {
        const SettingLayout& layout = ImageLayout[row.id];
        EXPECT_EQ(layout.id, row.id) << "row " << row.id << " is out of place";
        EXPECT_EQ(layout.address, row.address) << layout.name;
        EXPECT_EQ(layout.width, row.width) << layout.name;
        EXPECT_EQ(layout.encoding, row.encoding) << layout.name;
    }
}

TEST(ImageLayoutTable, SettingsNeitherOverlapNorLeaveTheFreeRanges) {
    std::vector<int> owner(ImageSize, -1);
    for (const SettingLayout& row : ImageLayout) {
        ASSERT_LE(row.address + row.width, 722u) << row.name;
        for (unsigned a = row.address; a < row.address + row.width; ++a) {
            EXPECT_EQ(owner[a], -1) << row.name << " overlaps at " << a;
            owner[a] = row.id;
        }
    }
    for (unsigned a = 0; a < ImageSize; ++a) {
        bool free = false;
        for (const Range& r : FreeRanges) {
            free = free || (a >= r.first && a <= r.last);
        }
        EXPECT_EQ(owner[a] == -1, free) << "address " << a;
    }
}

TEST(ImageLayoutTable, DefaultDnsServerIsAFourteenCharacterAddress) {
    EXPECT_STREQ(DefaultDnsServer, "208.67.222.222");
    EXPECT_EQ(std::strlen(DefaultDnsServer), 14u);
    EXPECT_STREQ(ImageLayout[Dns].defaultText, DefaultDnsServer);
}

// The values every test image loads with when nothing in it is usable.
SettingValues Defaults(const std::string& dns) {
    SettingValues values;
    values[Dns].text = dns;
    values[Ilive].number = 10;
    values[TempoPgm].number = 1;
    return values;
}

TEST(ImageDecodeSettings, ErasedImageLoadsTheDefaults) {
    const auto image = ImageOf(0xFF);
    const SettingValues values = ImageDecodeSettings(image.data());
    const SettingValues expected = Defaults(DefaultDnsServer);
    for (const SettingLayout& row : ImageLayout) {
        EXPECT_EQ(values[row.id], expected[row.id]) << row.name;
    }
}

TEST(ImageDecodeSettings, AllZeroImageLoadsEmptyTextsIncludingDns) {
    const auto image = ImageOf(0x00);
    const SettingValues values = ImageDecodeSettings(image.data());
    const SettingValues expected = Defaults("");
    for (const SettingLayout& row : ImageLayout) {
        EXPECT_EQ(values[row.id], expected[row.id]) << row.name;
    }
}

struct NumberCase {
    SettingId id;
    std::vector<std::uint8_t> bytes;
    std::uint16_t loads;
};

const NumberCase NumberCases[] = {
    {Ilive, {0x00, 0x00}, 10},
    {Ilive, {0x00, 0x01}, 1},
    {Ilive, {0x00, 0x63}, 99},
    {Ilive, {0x00, 0x64}, 10},
    {Ilive, {0x01, 0x00}, 10},
    {Ilive, {0x01, 0x01}, 10},
    {TempoPgm, {0x00, 0x00}, 1},
    {TempoPgm, {0x00, 0x02}, 2},
    {TempoPgm, {0x03, 0xE7}, 999},
    {TempoPgm, {0x03, 0xE8}, 1},
    {TempoPgm, {0xFF, 0xFF}, 1},
    {Pgm, {0x00}, 0},
    {Pgm, {0x01}, 1},
    {Pgm, {0x02}, 0},
    {Pgm, {0xFF}, 0},
    {E1, {0x01}, 1},
    {E1, {0x02}, 0},
    {E2, {0x01}, 1},
    {E2, {0x80}, 0},
    {Band, {0x00}, 0},
    {Band, {0x04}, 4},
    {Band, {0x05}, 0},
    {Band, {0xFF}, 0},
    {Mode, {0x31}, 1},
    {Mode, {0x30}, 0},
    {Mode, {0x01}, 0},
    {Mode, {0x00}, 0},
    {Mode, {0xFF}, 0},
    {Mode, {0x32}, 0},
};

TEST(ImageDecodeSettings, NumbersOutsideTheirRangeLoadTheDefault) {
    for (const NumberCase& c : NumberCases) {
        auto image = ImageOf(0xFF);
        std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + ImageLayout[c.id].address);
        EXPECT_EQ(ImageDecodeSettings(image.data())[c.id].number, c.loads)
            << ImageLayout[c.id].name << " bytes " << int(c.bytes[0]);
    }
}

TEST(ImageDecodeSettings, TextFieldsWithoutZeroLoadTheDefault) {
    for (const SettingLayout& row : ImageLayout) {
        if (row.encoding != E::Text) {
            continue;
        }
        auto image = ImageOf(0x00);
        // Full of characters, no zero: unterminated.
        std::memset(image.data() + row.address, 'A', row.width);
        EXPECT_EQ(ImageDecodeSettings(image.data())[row.id].text, row.defaultText) << row.name;

        // The same with the zero in the last byte: the longest text it holds.
        image[row.address + row.width - 1] = 0x00;
        EXPECT_EQ(ImageDecodeSettings(image.data())[row.id].text, std::string(row.width - 1u, 'A'))
            << row.name;
    }
}

TEST(ImageDecodeSettings, TextKeepsItsEightBitCharacters) {
    auto image = ImageOf(0xFF);
    const char apn[] = "opera\xE7\xE3o\x81\x9D";
    std::memcpy(image.data() + ImageLayout[Apn].address, apn, sizeof apn);
    EXPECT_EQ(ImageDecodeSettings(image.data())[Apn].text, std::string(apn));
}

// A set of values that uses every field.
SettingValues SampleValues() {
    SettingValues v;
    v[Serv0].text = "server0.example.com";
    v[Serv1].text = "10.0.0.1";
    v[Serv2].text = "";
    v[Serv3].text = "s3";
    v[Port0].text = "8080";
    v[Port1].text = "65535";
    v[Port2].text = "1";
    v[Port3].text = "";
    v[Dns].text = "8.8.4.4";
    v[Pin].text = "1234";
    v[User].text = "usu\xE1rio";
    v[Senha].text = "segredo";
    v[Ilive].number = 10;
    v[TempoPgm].number = 1;
    v[Pgm].number = 1;
    v[E1].number = 0;
    v[E2].number = 1;
    v[Band].number = 4;
    v[Apn].text = "zap.vivo.com.br";
    v[Mode].number = 1;
    return v;
}

TEST(ImageEncodeSettings, WritesTheDocumentedBytes) {
    auto image = ImageOf(0x55);
    ImageEncodeSettings(SampleValues(), image.data());

    const std::vector<std::uint8_t> ilivePgm(image.begin() + 257, image.begin() + 264);
    EXPECT_EQ(ilivePgm, (std::vector<std::uint8_t>{0x00, 0x0A, 0x00, 0x01, 0x01, 0x00, 0x01}));
    const std::vector<std::uint8_t> port0(image.begin() + 164, image.begin() + 170);
    EXPECT_EQ(port0, (std::vector<std::uint8_t>{0x38, 0x30, 0x38, 0x30, 0x00, 0xFF}));
    EXPECT_EQ(image[689], 4);
    EXPECT_EQ(image[721], 0x31);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 204)), "1234");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 690)), "zap.vivo.com.br");
}

TEST(ImageEncodeSettings, ErasesFreeRangesAndTextTails) {
    auto image = ImageOf(0x55);
    ImageEncodeSettings(SampleValues(), image.data());
    for (const Range& r : FreeRanges) {
        for (unsigned a = r.first; a <= r.last; ++a) {
            ASSERT_EQ(image[a], 0xFF) << "free address " << a;
        }
    }
    for (const SettingLayout& row : ImageLayout) {
        if (row.encoding != E::Text) {
            continue;
        }
        const auto* field = image.data() + row.address;
        const std::size_t length = std::strlen(reinterpret_cast<const char*>(field));
        ASSERT_LT(length, row.width) << row.name;
        for (unsigned i = length + 1; i < row.width; ++i) {
            EXPECT_EQ(field[i], 0xFF) << row.name << " byte " << i;
        }
    }
}

TEST(ImageEncodeSettings, LongestTextFitsOneMoreIsCutAndLoadsAsDefault) {
    SettingValues values = SampleValues();
    values[Serv0].text = std::string(40, 's');
    values[Dns].text = std::string(16, '9');
    auto image = ImageOf(0x00);
    ImageEncodeSettings(values, image.data());
    EXPECT_EQ(image[39], 's');
    EXPECT_EQ(image[40], 0x00);
    // 16 characters in a 16-byte field: no room for the zero.
    for (unsigned a = 188; a < 204; ++a) {
        EXPECT_EQ(image[a], '9');
    }
    const SettingValues loaded = ImageDecodeSettings(image.data());
    EXPECT_EQ(loaded[Serv0].text, std::string(40, 's'));
    EXPECT_EQ(loaded[Dns].text, DefaultDnsServer);

    values[Serv0].text = std::string(41, 's');
    ImageEncodeSettings(values, image.data());
    EXPECT_EQ(image[40], 's');
    EXPECT_EQ(image[41], '1') << "a cut text must not run into Serv1";
    EXPECT_EQ(ImageDecodeSettings(image.data())[Serv0].text, "");
}

struct ListCase {
    SettingId id;
    std::uint16_t number;
    std::uint8_t byte;
    std::uint16_t loadsBack;
};

const ListCase ListCases[] = {
    {Pgm, 0, 0x00, 0},      {Pgm, 1, 0x01, 1},      {Pgm, 0xFF, 0xFF, 0},    {E1, 0xFF, 0xFF, 0},
    {E2, 1, 0x01, 1},       {Band, 4, 0x04, 4},     {Band, 5, 0x05, 0},      {Band, 0xFF, 0xFF, 0},
    {Band, 0x1FF, 0xFF, 0}, {Pgm, 0x0101, 0x01, 1}, {Mode, 0, 0x30, 0},      {Mode, 1, 0x31, 1},
    {Mode, 2, 0x31, 1},     {Mode, 0xFF, 0x31, 1},  {Mode, 0xFFFF, 0x31, 1}, {Mode, 0x100, 0x31, 1},
};

TEST(ImageEncodeSettings, ListPositionsAndModeWriteTheirByte) {
    for (const ListCase& c : ListCases) {
        SettingValues values = SampleValues();
        values[c.id].number = c.number;
        auto image = ImageOf(0x00);
        ImageEncodeSettings(values, image.data());
        EXPECT_EQ(image[ImageLayout[c.id].address], c.byte)
            << ImageLayout[c.id].name << " " << c.number;
        EXPECT_EQ(ImageDecodeSettings(image.data())[c.id].number, c.loadsBack)
            << ImageLayout[c.id].name << " " << c.number;
    }
}

TEST(ImageEncodeSettings, WordsStoreTheNumberAsIs) {
    SettingValues values = SampleValues();
    values[Ilive].number = 0xABCD; // out of range: stored, and loads back as 10
    values[TempoPgm].number = 999;
    auto image = ImageOf(0x00);
    ImageEncodeSettings(values, image.data());
    EXPECT_EQ(image[257], 0xAB);
    EXPECT_EQ(image[258], 0xCD);
    EXPECT_EQ(image[259], 0x03);
    EXPECT_EQ(image[260], 0xE7);
    const SettingValues loaded = ImageDecodeSettings(image.data());
    EXPECT_EQ(loaded[Ilive].number, 10);
    EXPECT_EQ(loaded[TempoPgm].number, 999);
}

TEST(ImageEncodeSettings, SampleValuesLoadBackUnchanged) {
    const SettingValues values = SampleValues();
    auto image = ImageOf(0x00);
    ImageEncodeSettings(values, image.data());
    const SettingValues loaded = ImageDecodeSettings(image.data());
    for (const SettingLayout& row : ImageLayout) {
        EXPECT_EQ(loaded[row.id], values[row.id]) << row.name;
    }
}

} // namespace
