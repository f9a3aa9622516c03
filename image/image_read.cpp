#include "image/image_read.h"

#include "image/image_file.h"
#include "image/image_platform.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace brenvola {

std::FILE* ImageOpenOtherFile(const char* path) {
    return ImagePlatformOpen(path, "rb");
}

bool ImageReadFile(const char* path, std::uint8_t* image, std::size_t& length, int& error) {
    std::memset(image, 0x00, ImageSize);
    length = 0;
    error = 0;
    errno = 0;
    std::FILE* stream = ImagePlatformOpen(path, "rb");
    if (stream == nullptr) {
        error = errno != 0 ? errno : EIO;
        return false;
    }
    // One read of the whole image, straight into the caller's buffer.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    errno = 0;
    const std::size_t got = std::fread(image, 1, ImageSize, stream);
    const bool failed = std::ferror(stream) != 0;
    const int readError = failed ? ImagePlatformFailure() : 0;
    std::fclose(stream);
    if (failed) {
        // A folder opens for reading on some systems and fails here (EISDIR).
        std::memset(image, 0x00, ImageSize);
        error = readError != 0 ? readError : EIO;
        return false;
    }
    length = got;
    return true;
}

} // namespace brenvola
