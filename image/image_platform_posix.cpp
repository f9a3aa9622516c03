// The image layer on POSIX systems: paths are passed on as they are.

#include "image/image_platform.h"

#include "image/image_file.h"

#include "image/image_read.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

const char* const ImageFileName = "./BRENVOLA.E2P";

std::string ImageErrorText(int error) {
    return std::strerror(error);
}

int ImagePlatformFailure() {
    return errno;
}

std::FILE* ImagePlatformOpen(const char* path, const char* mode) {
    return std::fopen(path, mode);
}

std::FILE* ImagePlatformCreateNew(const char* path) {
    // "x" is honoured by glibc: O_CREAT | O_EXCL.
    return std::fopen(path, "wbx");
}

bool ImagePlatformSync(std::FILE* stream) {
    if (::fsync(::fileno(stream)) != 0) {
        // EINVAL, EROFS: the file is of a kind that cannot be synchronised.
        return errno != EINVAL && errno != EROFS;
    }
    return false;
}

bool ImagePlatformIsMissingOrEmpty(const char* path) {
    struct stat info {};
    if (::stat(path, &info) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(info.st_mode) && info.st_size == 0;
}
