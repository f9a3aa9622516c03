// What a load replaces, and why; the bytes of no setting. Addresses from the
// device's memory map, not from the program's table.
#include "device_memory_map.h"
#include "image/image_file.h"
#include "image/image_inspect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace brenvola;

namespace {

using Bytes = std::vector<std::uint8_t>;

// One crafted change to an image that a load would otherwise keep whole, and the single report
// expected for it. The plain function pointer in craft accepts lambdas as long as they capture
// nothing.
struct InspectCase {
    const char* what;
    void (*craft)(Bytes&);
    SettingId id;
    ReplacedReason reason;
    std::uint32_t held;
    bool erased;
};

// An image every setting of which a load keeps.
Bytes KeptImage() {
    Bytes image(ImageSize, 0xFF);
    // An empty text is enough for a load to keep it: the zero in the first byte ends it. Left at
    // 0xFF, the field would count as unterminated.
    for (const DeviceSetting& s : DeviceSettings) {
        if (s.stored == Stored::Text) {
            image[s.address] = 0;
        }
    }
    // Words are stored high byte first, so 0 and 10 read as 10, inside the range. The erased
    // 0xFFFF would be reported as out of range.
    image[Address::Ilive] = 0, image[Address::Ilive + 1] = 10;
    image[Address::TempoPgm] = 0, image[Address::TempoPgm + 1] = 1;
    image[Address::Pgm] = image[Address::E1] = image[Address::E2] = image[Address::Band] = 0;
    // The flag is a character, '0' or '1'. Neither 0x00 nor 0xFF would be kept, as mode_zero and
    // mode_erased show.
    image[Address::Mode] = 0x30;
    return image;
}

class Inspect : public testing::TestWithParam<InspectCase> {};

// The settings replaced, by name.
std::vector<std::string> Names(const std::vector<ReplacedSetting>& replaced) {
    std::vector<std::string> names;
    for (const ReplacedSetting& setting : replaced) {
        names.emplace_back(LayoutOf(setting.id).name);
    }
    return names;
}

TEST_P(Inspect, TellsTheOneReplacedSetting) {
    Bytes image = KeptImage();
    // The starting image must report nothing; otherwise a setting that KeptImage missed would mix
    // with the one that craft spoils.
    ASSERT_EQ(Names(ImageReplacedSettings(image.data())), std::vector<std::string>{})
        << "KeptImage writes every setting of tests/support/device_memory.json";
    GetParam().craft(image);
    const std::vector<ReplacedSetting> replaced = ImageReplacedSettings(image.data());
    // This has to stop the test on a mismatch, because the lines below read replaced[0], which an
    // empty result does not have.
    ASSERT_EQ(Names(replaced), std::vector<std::string>{LayoutOf(GetParam().id).name});
    EXPECT_EQ(replaced[0].reason, GetParam().reason);
    // The number as stored, before any default takes its place: the bytes 0x03 0xE8 give 1000.
    // Unterminated texts carry 0 here.
    EXPECT_EQ(replaced[0].held, GetParam().held);
    EXPECT_EQ(replaced[0].erased, GetParam().erased);
}

// clang-format off
const InspectCase InspectCases[] = {
    {"apn_unterminated", [](Bytes& i) { std::fill_n(i.begin() + Address::Apn, 31, 'a'); },
     SettingId::Apn, ReplacedReason::Unterminated, 0, false},
    {"pin_erased", [](Bytes& i) { std::fill_n(i.begin() + Address::Pin, 5, 0xFF); },
     SettingId::Pin, ReplacedReason::Unterminated, 0, true},
    {"ilive_zero", [](Bytes& i) { i[Address::Ilive + 1] = 0; },
     SettingId::Ilive, ReplacedReason::OutOfRange, 0, false},
    {"ilive_100", [](Bytes& i) { i[Address::Ilive + 1] = 100; },
     SettingId::Ilive, ReplacedReason::OutOfRange, 100, false},
    {"tempo_1000", [](Bytes& i) { i[Address::TempoPgm] = 0x03, i[Address::TempoPgm + 1] = 0xE8; },
     SettingId::TempoPgm, ReplacedReason::OutOfRange, 1000, false},
    {"tempo_erased", [](Bytes& i) { i[Address::TempoPgm] = 0xFF, i[Address::TempoPgm + 1] = 0xFF; },
     SettingId::TempoPgm, ReplacedReason::OutOfRange, 0xFFFF, true},
    {"e2_two", [](Bytes& i) { i[Address::E2] = 2; },
     SettingId::E2, ReplacedReason::UnknownPosition, 2, false},
    {"band_five", [](Bytes& i) { i[Address::Band] = 5; },
     SettingId::Band, ReplacedReason::UnknownPosition, 5, false},
    {"mode_zero", [](Bytes& i) { i[Address::Mode] = 0; },
     SettingId::Mode, ReplacedReason::NotAFlag, 0, false},
    {"mode_erased", [](Bytes& i) { i[Address::Mode] = 0xFF; },
     SettingId::Mode, ReplacedReason::NotAFlag, 0xFF, true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, Inspect, testing::ValuesIn(InspectCases),
                         [](const testing::TestParamInfo<InspectCase>& info) {
                             // The text becomes part of the test's name, so each case needs its
                             // own, made of letters, digits and underscores.
                             return std::string(info.param.what);
                         });

TEST(InspectHeld, UnterminatedTextKeepsTheFieldsBytes) {
    Bytes image = KeptImage();
    // Six characters fill the field to its last byte and leave no room for a zero, so the text is
    // unterminated and all six come back in heldBytes.
    std::fill_n(image.begin() + Address::Port1, 6, '7');
    const std::vector<ReplacedSetting> replaced = ImageReplacedSettings(image.data());
    ASSERT_EQ(Names(replaced), std::vector<std::string>{"Port1"});
    EXPECT_EQ(replaced[0].heldBytes, "777777");
}

TEST(InspectFree, RangesAreTheBytesOfNoSetting) {
    std::vector<std::pair<unsigned, unsigned>> expected;
    // Both ends belong to the range. The pairs give the two range types one comparable form, and
    // the comparison also fixes their order.
    for (const FreeRange& r : FreeRanges) {
        expected.emplace_back(r.first, r.last);
    }
    std::vector<std::pair<unsigned, unsigned>> actual;
    for (const ImageByteRange& r : ImageFreeRanges()) {
        actual.emplace_back(r.first, r.last);
    }
    EXPECT_EQ(actual, expected) << "tests/support/device_memory.json: free";
}

} // namespace
