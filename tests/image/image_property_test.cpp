/*
 * Checks with random images that settings survive a load followed by a save. RandomImage builds an
 * image from the layout table, and KeptLength works out from the same table, without calling the
 * decoder, which stored bytes must come back. The test decodes the image, encodes the values into
 * a blank one and compares those bytes, then repeats the round trip to show that it has become
 * stable.
 */
#include "image/image_file.h"
#include "image/image_layout.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace brenvola;

namespace {

using E = SettingEncoding;

// Random images whose settings are in range about half the time, so that
// both the kept and the defaulted paths are taken often.
std::vector<std::uint8_t> RandomImage(std::mt19937& rng) {
    // The distribution is over int because the standard does not allow it over byte-sized types.
    std::uniform_int_distribution<int> byte(0, 255);
    std::bernoulli_distribution coin(0.5);
    std::vector<std::uint8_t> image(ImageSize);
    for (auto& b : image) {
        b = static_cast<std::uint8_t>(byte(rng));
    }
    for (const SettingLayout& row : ImageLayout) {
        // A skipped setting keeps its random bytes, which may still be in range by chance.
        if (!coin(rng)) {
            continue;
        }
        std::uint8_t* field = image.data() + row.address;
        switch (row.encoding) {
        case E::Text:
            // A zero anywhere within the width makes the text terminated; at position 0 it makes
            // the text empty.
            field[std::uniform_int_distribution<int>(0, row.width - 1)(rng)] = 0x00;
            break;
        case E::Word: {
            // Words are stored high byte first: 1000 becomes 0x03, 0xE8, which KeptLength reads
            // back as 3 * 256 + 232.
            const auto value = static_cast<std::uint16_t>(
                std::uniform_int_distribution<int>(row.lowest, row.highest)(rng));
            field[0] = static_cast<std::uint8_t>(value >> 8);
            field[1] = static_cast<std::uint8_t>(value & 0xFF);
            break;
        }
        case E::ListPosition:
            field[0] = static_cast<std::uint8_t>(
                std::uniform_int_distribution<int>(row.lowest, row.highest)(rng));
            break;
        case E::Flag:
            field[0] = coin(rng) ? FlagOn : FlagOff;
            break;
        }
    }
    return image;
}

// How many leading bytes of the setting a save must reproduce, or 0 when the
// stored value is not one that a load keeps.
unsigned KeptLength(const SettingLayout& row, const std::uint8_t* image) {
    const std::uint8_t* field = image + row.address;
    switch (row.encoding) {
    case E::Text: {
        const void* zero = std::memchr(field, 0, row.width);
        // The terminator counts, so a zero at offset 4 gives 5 and an empty text gives 1, distinct
        // from the 0 for an unterminated field. Bytes behind the terminator are not compared.
        return zero ? static_cast<unsigned>(static_cast<const std::uint8_t*>(zero) - field) + 1 : 0;
    }
    case E::Word: {
        const int value = field[0] * 256 + field[1];
        return value >= row.lowest && value <= row.highest ? 2 : 0;
    }
    case E::ListPosition:
        return field[0] >= row.lowest && field[0] <= row.highest ? 1 : 0;
    case E::Flag:
        return field[0] == FlagOn || field[0] == FlagOff ? 1 : 0;
    }
    return 0;
}

TEST(ImageSettingsProperty, DecodeThenEncodeKeepsEveryInRangeSetting) {
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 rng(20261215);
    int kept = 0;
    int defaulted = 0;
    for (int round = 0; round < 400; ++round) {
        const auto original = RandomImage(rng);
        const SettingValues decoded = ImageDecodeSettings(original.data());

        // Starting from zeros instead of a copy of the original means that a matching nonzero byte
        // was written by the encoder.
        std::vector<std::uint8_t> saved(ImageSize, 0x00);
        ImageEncodeSettings(decoded, saved.data());

        for (const SettingLayout& row : ImageLayout) {
            const unsigned length = KeptLength(row, original.data());
            if (length == 0) {
                ++defaulted;
                continue;
            }
            ++kept;
            ASSERT_EQ(
                0, std::memcmp(original.data() + row.address, saved.data() + row.address, length))
                << "round " << round << ", " << row.name;
        }

        // This comparison includes the defaulted settings, which the byte comparison skips: a
        // default, once saved, must load as the same value.
        const SettingValues again = ImageDecodeSettings(saved.data());
        for (const SettingLayout& row : ImageLayout) {
            ASSERT_EQ(again[row.id], decoded[row.id]) << "round " << round << ", " << row.name;
        }

        // A second save of what the first one wrote changes nothing.
        std::vector<std::uint8_t> savedTwice(ImageSize, 0x00);
        ImageEncodeSettings(again, savedTwice.data());
        ASSERT_EQ(savedTwice, saved) << "round " << round;
    }
    // Both paths must really have been exercised.
    EXPECT_GT(kept, 1000);
    EXPECT_GT(defaulted, 1000);
}

} // namespace
