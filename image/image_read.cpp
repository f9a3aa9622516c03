#include "image/image_read.h"

#include "image/image_format.h"
#include "image/image_platform.h"

#include <cstdio>
#include <cstring>

namespace brenvola {

std::FILE* ImageOpenOtherFile(const char* path, ImageError& error) {
    return ImagePlatformOpen(path, "rb", error);
}

ImageError ImageReadFile(const char* path, std::uint8_t* image, std::size_t& length) {
    std::memset(image, 0x00, ImageSize);
    length = 0;
    ImageError error;
    std::FILE* stream = ImagePlatformOpen(path, "rb", error);
    if (stream == nullptr) {
        return error;
    }
    // One read of the whole image, straight into the caller's buffer.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    const std::size_t got = std::fread(image, 1, ImageSize, stream);
    if (std::ferror(stream) != 0) {
        // A folder opens for reading on some systems and fails here (EISDIR).
        error = ImagePlatformStreamFailure();
        std::memset(image, 0x00, ImageSize);
    }
    std::fclose(stream);
    if (!error.Failed()) {
        length = got;
    }
    return error;
}

} // namespace brenvola
