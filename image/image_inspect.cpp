#include "image/image_inspect.h"

#include "image/image_format.h"

#include <array>

namespace brenvola {

namespace {

bool IsErased(const SettingLayout& row, const std::uint8_t* image) {
    for (unsigned i = 0; i < row.width; ++i) {
        if (image[row.address + i] != 0xFF) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<ReplacedSetting> ImageReplacedSettings(const std::uint8_t* image) {
    std::vector<ReplacedSetting> replaced;
    for (const SettingLayout& row : ImageLayout) {
        const HeldSetting held = ImageHeldSetting(row.id, image);
        if (held.kept) {
            continue;
        }
        // An erased setting is always among the replaced: 0xFF bytes hold no zero byte, exceed the
        // numeric ranges and are no flag.
        const bool erased = IsErased(row, image);
        switch (row.encoding) {
        case SettingEncoding::Text:
            replaced.push_back({row.id, ReplacedReason::Unterminated, 0, held.bytes, erased});
            break;
        case SettingEncoding::Word:
            replaced.push_back({row.id, ReplacedReason::OutOfRange, held.number, {}, erased});
            break;
        case SettingEncoding::ListPosition:
            replaced.push_back({row.id, ReplacedReason::UnknownPosition, held.number, {}, erased});
            break;
        case SettingEncoding::Flag:
            replaced.push_back({row.id, ReplacedReason::NotAFlag, held.number, {}, erased});
            break;
        }
    }
    return replaced;
}

namespace {

std::vector<ImageByteRange> FreeRangesOfLayout() {
    std::array<bool, ImageSize> used{};
    for (const SettingLayout& row : ImageLayout) {
        for (unsigned i = 0; i < row.width; ++i) {
            used[row.address + i] = true;
        }
    }
    std::vector<ImageByteRange> ranges;
    for (unsigned address = 0; address < ImageSize; ++address) {
        if (used[address]) {
            continue;
        }
        if (!ranges.empty() && ranges.back().last + 1 == address) {
            ranges.back().last = address;
        } else {
            ranges.push_back({address, address});
        }
    }
    return ranges;
}

} // namespace

const std::vector<ImageByteRange>& ImageFreeRanges() {
    // The layout never changes: every rewrite's report walks the same table.
    static const std::vector<ImageByteRange> ranges = FreeRangesOfLayout();
    return ranges;
}

} // namespace brenvola
