/*
 * Works out what writing a profile would alter, on copies in memory and without touching a file.
 * The image's bytes are decoded, overlaid with the changes and passed through PrepareSave into a
 * second buffer. Values are then compared as shown text, and the two buffers byte by byte.
 */
#include "profile/profile_compare.h"

#include "image/image_format.h"
#include "image/setting_rules.h"
#include "image/setting_shown.h"

#include <algorithm>
#include <cstring>

namespace brenvola {

ProfileComparison CompareWithImage(const std::vector<SettingChange>& changes,
                                   const std::uint8_t* image, std::size_t length) {
    ProfileComparison comparison;
    // A longer length is cut to fit start; with length 0, image is not read.
    length = std::min(length, ImageSize);
    // What a write starts from: the image as a load sees it, or the erased
    // memory for a file with no bytes.
    std::uint8_t start[ImageSize];
    std::memset(start, 0x00, ImageSize);
    if (length == 0) {
        std::memset(start, ErasedByte, ImageSize);
    } else {
        std::memcpy(start, image, length);
    }
    const SettingValues held = ImageDecodeSettings(start);
    SettingValues written = WithChanges(held, changes);
    std::uint8_t after[ImageSize];
    std::memcpy(after, start, ImageSize);
    comparison.problems = PrepareSave(written, after);

    for (const SettingField& field : WindowFields) {
        const std::string card = ShownSetting(field.id, held[field.id]);
        const std::string profile = ShownSetting(field.id, written[field.id]);
        if (card == profile) {
            continue;
        }
        SettingDifference difference{field.id, field.secret, {}, {}};
        if (!field.secret) {
            difference.card = card;
            difference.profile = profile;
        }
        comparison.differences.push_back(std::move(difference));
    }
    // A file of another length counts as changed even if both buffers match, since a write leaves
    // ImageSize bytes. When the save is refused, the buffers are not compared and the differing
    // values decide.
    comparison.bytesChange = comparison.problems.empty()
                                 ? length != ImageSize || std::memcmp(start, after, ImageSize) != 0
                                 : !comparison.differences.empty();
    return comparison;
}

} // namespace brenvola
