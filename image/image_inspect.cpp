#include "image/image_inspect.h"

#include "image/image_codecs.h"
#include "image/image_file.h"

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
    for (std::size_t i = 0; i < SettingCount; ++i) {
        const SettingLayout& row = ImageLayout[i];
        const bool erased = IsErased(row, image);
        switch (row.encoding) {
        case SettingEncoding::Text: {
            std::string bytes(row.width, '\0');
            if (ImageGetString(row.address, bytes.data(), row.width, image)) {
                replaced.push_back({row.id, ReplacedReason::Unterminated, 0, bytes, erased});
            }
            break;
        }
        case SettingEncoding::Word: {
            std::uint16_t word = 0;
            ImageGetWord(row.address, word, image);
            if (word < row.lowest || word > row.highest) {
                replaced.push_back({row.id, ReplacedReason::OutOfRange, word, {}, erased});
            }
            break;
        }
        case SettingEncoding::ListPosition: {
            std::uint8_t position = 0;
            ImageGetByte(row.address, position, image);
            if (position < row.lowest || position > row.highest) {
                replaced.push_back({row.id, ReplacedReason::UnknownPosition, position, {}, erased});
            }
            break;
        }
        case SettingEncoding::Flag: {
            std::uint8_t flag = 0;
            ImageGetByte(row.address, flag, image);
            if (flag != FlagOn && flag != FlagOff) {
                replaced.push_back({row.id, ReplacedReason::NotAFlag, flag, {}, erased});
            }
            break;
        }
        }
    }
    return replaced;
}

std::vector<ImageByteRange> ImageFreeRanges() {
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

} // namespace brenvola
