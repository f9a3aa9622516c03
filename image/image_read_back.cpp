#include "image/image_read_back.h"

#include "image/image_platform.h"

namespace brenvola {

ReadBack ReadBackImage(const char* path, const std::uint8_t* expected) {
    ReadBack result;
    std::uint8_t read[ImageSize] = {};
    const long got = ImagePlatformReadBack(path, read, ImageSize, result.way, result.error);
    if (got < 0) {
        result.way = ReadBackWay::NotRead;
        return result;
    }
    const auto length = static_cast<std::size_t>(got);
    for (std::size_t i = 0; i < length; ++i) {
        if (read[i] != expected[i]) {
            result.firstDifference = i;
            return result;
        }
    }
    if (length < ImageSize) {
        result.firstDifference = length; // the file ends before the image does
        return result;
    }
    result.same = true;
    return result;
}

} // namespace brenvola
