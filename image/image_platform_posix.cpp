// The image layer on POSIX systems: paths are passed on as they are.

#include "image/image_platform.h"

#include "image/image_file.h"

#include "image/image_read.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace brenvola {

const char* const ImageFileName = "./BRENVOLA.E2P";

namespace {

int OpenFlags(const char* mode) {
    if (std::strcmp(mode, "rb") == 0) {
        return O_RDONLY;
    }
    if (std::strcmp(mode, "rb+") == 0) {
        return O_RDWR;
    }
    return O_WRONLY | O_CREAT | O_TRUNC; // "wb"
}

} // namespace

std::string ImagePlatformErrorText(int error) {
    return std::strerror(error);
}

int ImagePlatformFailure() {
    return errno;
}

std::FILE* ImagePlatformOpen(const char* path, const char* mode) {
    // Without O_NONBLOCK the open of a FIFO waits for its other end and that
    // of a serial line for its carrier; only a regular file is kept.
    const int fd = ::open(path, OpenFlags(mode) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        errno = folder ? EISDIR : (info.st_mode != 0 ? ImageNotRegularFile : error);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, mode);
    if (stream == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return stream;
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

bool ImagePlatformSyncFolderOf(const char* path) {
    std::string folder = path;
    const std::size_t slash = folder.find_last_of('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    bool failed = ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS;
    const int error = errno;
    failed = ::close(fd) != 0 || failed;
    if (failed) {
        errno = error;
    }
    return failed;
}

bool ImageFileRemove(const char* path) {
    return ::unlink(path) != 0;
}

bool ImagePlatformIsMissingOrEmpty(const char* path) {
    struct stat info {};
    if (::stat(path, &info) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(info.st_mode) && info.st_size == 0;
}

} // namespace brenvola
