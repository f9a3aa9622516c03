#include "image/image_read_back.h"

#include "image/image_platform.h"

#include <algorithm>
#include <cstring>

namespace brenvola {

ReadBack ReadBackImage(const char* path, const std::uint8_t* expected) {
    ReadBack result;
    std::uint8_t read[ImageSize]; // its first got bytes are read
    const long got = ImagePlatformReadBack(path, read, ImageSize, result.way, result.error);
    if (got < 0) {
        result.way = ReadBackWay::NotRead;
        return result;
    }
    const auto length = static_cast<std::size_t>(got);
    if (length == ImageSize && std::memcmp(read, expected, ImageSize) == 0) {
        result.same = true;
        return result;
    }
    result.bytes.assign(read, read + length);
    // The first byte that differs, or the file's length when it ends before
    // the image does.
    result.firstDifference =
        static_cast<std::size_t>(std::mismatch(read, read + length, expected).first - read);
    return result;
}

} // namespace brenvola
