/*
 * Checks the program's table of settings against the device's memory map, then the decoding and
 * encoding that turn an image into setting values and back. The table tests compare names,
 * addresses, widths and encodings, and make sure that each byte of the image is either one
 * setting's or free. The decoding tests plant bytes in an erased or zeroed image and look at the
 * value or default that loads. The encoding tests write a sample set of values over a known fill
 * and look at the bytes, at literal addresses in places so that a shifted table cannot hide a
 * mistake, and several then decode the result again.
 */
#include "device_memory_map.h"
#include "image/image_file.h"
#include "image/image_layout.h"
#include "image_bytes.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace brenvola;

namespace {

using E = SettingEncoding;

using S = SettingId;

// Translates the map's kind of storage into the table's encoding, so that the two can be compared.
// The switch has no default, which lets a compiler warn when a kind is added without a case here;
// Flag leaves the switch and takes the final return.
SettingEncoding EncodingOf(Stored stored) {
    switch (stored) {
    case Stored::Text:
        return E::Text;
    case Stored::Word:
        return E::Word;
    case Stored::ListPosition:
        return E::ListPosition;
    case Stored::Flag:
        break;
    }
    return E::Flag;
}

TEST(ImageLayoutTable, MatchesTheDeviceMemoryMap) {
    std::vector<std::string> table, device;
    for (const SettingLayout& row : ImageLayout) {
        table.emplace_back(row.name);
    }
    for (const DeviceSetting& setting : DeviceSettings) {
        device.emplace_back(setting.name);
    }
    // Comparing the names first stops the test when a setting is missing, added or moved, since
    // the loop below pairs the two tables by index and would otherwise report each later row as
    // wrong.
    ASSERT_EQ(table, device) << "tests/support/device_memory.json: give every setting its bytes "
                                "under settings, in address order, and take them from free";
    for (std::size_t i = 0; i < SettingCount; ++i) {
        const DeviceSetting& expected = DeviceSettings[i];
        const SettingLayout& layout = ImageLayout[i];
        EXPECT_STREQ(layout.name, expected.name) << "row " << i;
        // A row's position must equal its id: the overlap test below uses a stored id as an index
        // into ImageLayout.
        EXPECT_EQ(static_cast<std::size_t>(layout.id), i) << layout.name << " is out of place";
        // Compares addresses, so LayoutOf has to return the table's own row and not a copy with
        // equal contents.
        EXPECT_EQ(&LayoutOf(layout.id), &layout) << layout.name;
        EXPECT_EQ(layout.address, expected.address) << layout.name;
        EXPECT_EQ(layout.width, expected.width) << layout.name;
        EXPECT_EQ(layout.encoding, EncodingOf(expected.stored)) << layout.name;
    }
}

// The captions the window shows for each list position.
TEST(ImageLayoutTable, ListsCarryTheirItemCaptionsInPositionOrder) {
    using Captions = std::vector<std::string>;
    const std::pair<SettingId, Captions> lists[] = {
        {S::Pgm, {"Pulso", "Retenção"}},
        {S::E1, {"Evento ao fechar", "Evento ao abrir"}},
        {S::E2, {"Evento ao fechar", "Evento ao abrir"}},
        {S::Band, {"PGSM", "DCS", "PCS", "EGSM DCS (Outras)", "GSM850 PCS (Vivo)"}},
    };
    for (const auto& [id, expected] : lists) {
        const SettingLayout& row = LayoutOf(id);
        ASSERT_NE(row.items, nullptr) << row.name;
        Captions captions;
        // The caption list has no count of its own; a null pointer ends it.
        for (const char* const* item = row.items; *item != nullptr; ++item) {
            captions.emplace_back(*item);
        }
        EXPECT_EQ(captions, expected) << row.name;
        // The highest position counts from zero, so the five captions of Band go with a highest of
        // 4. A caption added without raising it would be a position that does not load.
        EXPECT_EQ(row.highest + 1, static_cast<int>(expected.size())) << row.name;
    }
}

TEST(ImageLayoutTable, SettingsNeitherOverlapNorLeaveTheFreeRanges) {
    // Holds the id of the setting that claims each address, with -1 for none. It is filled from
    // the table first and then compared with the map's free ranges.
    std::vector<int> owner(ImageSize, -1);
    for (const SettingLayout& row : ImageLayout) {
        // Has to stop the test, because the loop below writes to owner at these addresses. A field
        // may end exactly at ImageSize, since address plus width is one past its last byte.
        ASSERT_LE(row.address + row.width, ImageSize) << row.name << " runs past the image";
        for (unsigned a = row.address; a < row.address + row.width; ++a) {
            EXPECT_EQ(owner[a], -1) << row.name << " overlaps at " << a;
            owner[a] = static_cast<int>(row.id);
        }
    }
    for (unsigned a = 0; a < ImageSize; ++a) {
        bool free = false;
        for (const FreeRange& r : FreeRanges) {
            free = free || (a >= r.first && a <= r.last);
        }
        // Works both ways: an address that no setting claims must be listed as free, and a claimed
        // one must not be.
        EXPECT_EQ(owner[a] == -1, free)
            << "address " << a << " is "
            << (owner[a] == -1 ? "no setting's" : ImageLayout[owner[a]].name)
            << ", which tests/support/device_memory.json gives as "
            << (free ? "free" : "a setting's");
    }
}

// The values every test image loads with when nothing in it is usable.
SettingValues Defaults(const std::string& dns) {
    SettingValues values;
    // The DNS is a parameter because it depends on how the image is unusable: without a zero it
    // loads the default server, while a zero in its first byte makes it a valid empty text.
    values[S::Dns].text = dns;
    values[S::Ilive].number = 10;
    values[S::TempoPgm].number = 1;
    return values;
}

// With 0xFF everywhere no text has its zero, the words read 65535 and the list positions 255, so
// each falls back to its default.
TEST(ImageDecodeSettings, ErasedImageLoadsTheDefaults) {
    const auto image = ErasedImage();
    const SettingValues values = ImageDecodeSettings(image.data());
    const SettingValues expected = Defaults(Written::DefaultDns);
    for (const SettingLayout& row : ImageLayout) {
        EXPECT_EQ(values[row.id], expected[row.id]) << row.name;
    }
}

// Here the texts are valid and empty, so the DNS stays empty too. The two words read 0, which is
// below their range, and load 10 and 1.
TEST(ImageDecodeSettings, AllZeroImageLoadsEmptyTextsIncludingDns) {
    const auto image = ZeroImage();
    const SettingValues values = ImageDecodeSettings(image.data());
    const SettingValues expected = Defaults("");
    for (const SettingLayout& row : ImageLayout) {
        EXPECT_EQ(values[row.id], expected[row.id]) << row.name;
    }
}

// The raw bytes of one field, as many as its width, and the number a load must give for them.
struct NumberCase {
    SettingId id;
    std::vector<std::uint8_t> bytes;
    std::int32_t loads;
};

// Values on both sides of each limit: Ilive takes 1 to 99, TempoPgm 1 to 999. The bytes 0x01 0x01
// make 257 and load 10, which shows that the high byte counts; the low byte alone would load 1.
const NumberCase NumberCases[] = {
    {S::Ilive, {0x00, 0x00}, 10},
    {S::Ilive, {0x00, 0x01}, 1},
    {S::Ilive, {0x00, 0x63}, 99},
    {S::Ilive, {0x00, 0x64}, 10},
    {S::Ilive, {0x01, 0x00}, 10},
    {S::Ilive, {0x01, 0x01}, 10},
    {S::TempoPgm, {0x00, 0x00}, 1},
    {S::TempoPgm, {0x00, 0x01}, 1},
    {S::TempoPgm, {0x00, 0x02}, 2},
    {S::TempoPgm, {0x03, 0xE7}, 999},
    {S::TempoPgm, {0x03, 0xE8}, 1},
    {S::TempoPgm, {0xFF, 0xFF}, 1},
    {S::Pgm, {0x00}, 0},
    {S::Pgm, {0x01}, 1},
    {S::Pgm, {0x02}, 0},
    {S::Pgm, {0x80}, 0},
    {S::Pgm, {0xFF}, 0},
    {S::E1, {0x01}, 1},
    {S::E1, {0x02}, 0},
    {S::E2, {0x01}, 1},
    {S::E2, {0x80}, 0},
    {S::E2, {0xFE}, 0},
    {S::Band, {0x00}, 0},
    {S::Band, {0x04}, 4},
    {S::Band, {0x05}, 0},
    {S::Band, {0xFF}, 0},
};

TEST(ImageDecodeSettings, NumbersOutsideTheirRangeLoadTheDefault) {
    for (const NumberCase& c : NumberCases) {
        auto image = ErasedImage();
        std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + LayoutOf(c.id).address);
        EXPECT_EQ(ImageDecodeSettings(image.data())[c.id].number, c.loads)
            << LayoutOf(c.id).name << " bytes " << int(c.bytes[0]);
    }
}

// The stored flag is a character, so 0x31 turns it on, while the number 1 and other nonzero bytes
// leave it off.
TEST(ImageDecodeSettings, ModeIsOnExactlyForTheCharacterOne) {
    const std::pair<std::uint8_t, bool> cases[] = {{0x31, true},  {0x30, false}, {0x01, false},
                                                   {0x00, false}, {0xFF, false}, {0x32, false}};
    for (const auto& [byte, on] : cases) {
        auto image = ErasedImage();
        image[Address::Mode] = byte;
        EXPECT_EQ(ImageDecodeSettings(image.data())[S::Mode].on, on) << "byte " << int(byte);
    }
}

// Unterminated, the DNS loads the default server and every other text loads
// empty.
TEST(ImageDecodeSettings, TextFieldsWithoutZeroLoadTheDefault) {
    for (const SettingLayout& row : ImageLayout) {
        if (row.encoding != E::Text) {
            continue;
        }
        // The zeroed image puts a zero right after the field. A decoder that searched past the
        // width would find it and return the whole field as text, where the default is expected.
        auto image = ZeroImage();
        // Full of characters, no zero: unterminated.
        std::memset(image.data() + row.address, 'A', row.width);
        const std::string expected = row.id == S::Dns ? Written::DefaultDns : "";
        EXPECT_EQ(ImageDecodeSettings(image.data())[row.id].text, expected) << row.name;

        // The same with the zero in the last byte: the longest text it holds.
        image[row.address + row.width - 1] = 0x00;
        EXPECT_EQ(ImageDecodeSettings(image.data())[row.id].text, std::string(row.width - 1u, 'A'))
            << row.name;
    }
}

TEST(ImageDecodeSettings, TextKeepsItsEightBitCharacters) {
    auto image = ErasedImage();
    const char apn[] = "opera\xE7\xE3o\x81\x9D";
    // sizeof counts the closing zero, which must be copied as well: the rest of the field is
    // erased, and without it the text would be unterminated.
    std::memcpy(image.data() + LayoutOf(S::Apn).address, apn, sizeof apn);
    EXPECT_EQ(ImageDecodeSettings(image.data())[S::Apn].text, std::string(apn));
}

// A set of values that uses every field.
SettingValues SampleValues() {
    SettingValues v;
    v[S::Serv0].text = "server0.example.com";
    v[S::Serv1].text = "10.0.0.1";
    // Two texts, this one and Port3, are empty, so the encoding of a field with nothing but its
    // zero is covered too.
    v[S::Serv2].text = "";
    v[S::Serv3].text = "s3";
    v[S::Port0].text = "8080";
    v[S::Port1].text = "65535";
    v[S::Port2].text = "1";
    v[S::Port3].text = "";
    v[S::Dns].text = "8.8.4.4";
    v[S::Pin].text = "1234";
    v[S::User].text = "usu\xE1rio";
    v[S::Senha].text = "segredo";
    v[S::Ilive].number = 10;
    v[S::TempoPgm].number = 1;
    v[S::Pgm].number = 1;
    v[S::E1].number = 0;
    v[S::E2].number = 1;
    v[S::Band].number = 4;
    v[S::Apn].text = "zap.vivo.com.br";
    v[S::Mode].on = true;
    return v;
}

TEST(ImageEncodeSettings, WritesTheDocumentedBytes) {
    // The fill is neither 0x00 nor 0xFF, so a byte that the encoder leaves alone cannot pass for
    // one it wrote.
    auto image = FilledImage(0x55);
    ImageEncodeSettings(SampleValues(), image.data());

    // Seven bytes in a row: Ilive 10 as 00 0A, TempoPgm 1 as 00 01, then one byte each for Pgm 1,
    // E1 0 and E2 1.
    const std::vector<std::uint8_t> ilivePgm(image.begin() + 257, image.begin() + 264);
    EXPECT_EQ(ilivePgm, (std::vector<std::uint8_t>{0x00, 0x0A, 0x00, 0x01, 0x01, 0x00, 0x01}));
    // The characters of "8080", the zero that ends them, and the unused last byte erased to 0xFF.
    const std::vector<std::uint8_t> port0(image.begin() + 164, image.begin() + 170);
    EXPECT_EQ(port0, (std::vector<std::uint8_t>{0x38, 0x30, 0x38, 0x30, 0x00, 0xFF}));
    EXPECT_EQ(image[689], 4);
    EXPECT_EQ(image[721], 0x31);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 204)), "1234");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 690)), "zap.vivo.com.br");
}

TEST(ImageEncodeSettings, ErasesFreeRangesAndTextTails) {
    auto image = FilledImage(0x55);
    ImageEncodeSettings(SampleValues(), image.data());
    for (const FreeRange& r : FreeRanges) {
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
        // The search for the zero is not bound to the field, so a length of the full width or more
        // means that the encoder left none inside it.
        ASSERT_LT(length, row.width) << row.name;
        // Starts after the zero. The 19 characters of Serv0 occupy bytes 0 to 18, the zero is byte
        // 19, and bytes 20 to 40 must be erased.
        for (unsigned i = length + 1; i < row.width; ++i) {
            EXPECT_EQ(field[i], 0xFF) << row.name << " byte " << i;
        }
    }
}

TEST(ImageEncodeSettings, LongestTextFitsOneMoreIsCutAndLoadsAsDefault) {
    SettingValues values = SampleValues();
    // Serv0 has 41 bytes, so 40 characters and the zero just fit, whereas 16 characters use up the
    // whole DNS field.
    values[S::Serv0].text = std::string(40, 's');
    values[S::Dns].text = std::string(16, '9');
    auto image = ZeroImage();
    ImageEncodeSettings(values, image.data());
    EXPECT_EQ(image[39], 's');
    EXPECT_EQ(image[40], 0x00);
    // 16 characters in a 16-byte field: no room for the zero.
    for (unsigned a = 188; a < 204; ++a) {
        EXPECT_EQ(image[a], '9');
    }
    const SettingValues loaded = ImageDecodeSettings(image.data());
    EXPECT_EQ(loaded[S::Serv0].text, std::string(40, 's'));
    EXPECT_EQ(loaded[S::Dns].text, Written::DefaultDns);

    // One character more takes the place of the zero at address 40. The text is then unterminated
    // and loads empty instead of shortened.
    values[S::Serv0].text = std::string(41, 's');
    ImageEncodeSettings(values, image.data());
    EXPECT_EQ(image[40], 's');
    EXPECT_EQ(image[41], '1') << "a cut text must not run into Serv1";
    EXPECT_EQ(ImageDecodeSettings(image.data())[S::Serv0].text, "");
}

// The byte written for a position and the position that loads from it; they part where the byte
// lies beyond the list.
struct ListCase {
    SettingId id;
    std::int32_t position;
    std::uint8_t byte;
    std::int32_t loadsBack;
};

// The low 8 bits of the position are stored; no selection (-1) is 0xFF.
const ListCase ListCases[] = {
    {S::Pgm, 0, 0x00, 0},  {S::Pgm, 1, 0x01, 1},      {S::Pgm, -1, 0xFF, 0},
    {S::E1, -1, 0xFF, 0},  {S::E2, 1, 0x01, 1},       {S::Band, 4, 0x04, 4},
    {S::Band, 5, 0x05, 0}, {S::Band, 0x1FF, 0xFF, 0}, {S::Pgm, 0x0101, 0x01, 1},
};

// The encoder does not check the range, the decoder does. Position 5 of Band is stored as 5 and
// loads as 0, while 0x0101 for Pgm is cut to 0x01 and loads as 1.
TEST(ImageEncodeSettings, ListPositionsWriteTheirLowByte) {
    for (const ListCase& c : ListCases) {
        SettingValues values = SampleValues();
        values[c.id].number = c.position;
        auto image = ZeroImage();
        ImageEncodeSettings(values, image.data());
        EXPECT_EQ(image[LayoutOf(c.id).address], c.byte)
            << LayoutOf(c.id).name << " " << c.position;
        EXPECT_EQ(ImageDecodeSettings(image.data())[c.id].number, c.loadsBack)
            << LayoutOf(c.id).name << " " << c.position;
    }
}

TEST(ImageEncodeSettings, ModeWritesTheCharacterOneOrZero) {
    for (const bool on : {false, true}) {
        SettingValues values = SampleValues();
        values[S::Mode].on = on;
        auto image = ZeroImage();
        ImageEncodeSettings(values, image.data());
        // Off is written as the character '0', not as an empty byte, so in a zeroed image both
        // states leave a visible mark.
        EXPECT_EQ(image[Address::Mode], on ? 0x31 : 0x30);
        EXPECT_EQ(ImageDecodeSettings(image.data())[S::Mode].on, on);
    }
}

// A field's whole integer arrives; the device keeps its low 16 bits.
TEST(ImageEncodeSettings, WordsStoreTheLowSixteenBitsOfTheNumber) {
    // The high byte comes first. 0x1000A loses its upper part and is stored as 10; -65535 is
    // 0xFFFF0001 in 32 bits and is stored as 1.
    const std::pair<std::int32_t, std::vector<std::uint8_t>> cases[] = {
        {999, {0x03, 0xE7}}, {0xABCD, {0xAB, 0xCD}}, {0x1000A, {0x00, 0x0A}},
        {-1, {0xFF, 0xFF}},  {-65535, {0x00, 0x01}},
    };
    for (const auto& [number, bytes] : cases) {
        SettingValues values = SampleValues();
        values[S::Ilive].number = number;
        values[S::TempoPgm].number = number;
        auto image = ZeroImage();
        ImageEncodeSettings(values, image.data());
        EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 257, image.begin() + 259), bytes)
            << number;
        EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 259, image.begin() + 261), bytes)
            << number;
    }
}

// Holds because each sample number is within its range and each text leaves room for its zero;
// other values may come back as defaults.
TEST(ImageEncodeSettings, SampleValuesLoadBackUnchanged) {
    const SettingValues values = SampleValues();
    auto image = ZeroImage();
    ImageEncodeSettings(values, image.data());
    const SettingValues loaded = ImageDecodeSettings(image.data());
    for (const SettingLayout& row : ImageLayout) {
        EXPECT_EQ(loaded[row.id], values[row.id]) << row.name;
    }
}

} // namespace
