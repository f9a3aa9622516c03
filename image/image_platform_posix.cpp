// The image layer on POSIX systems: paths are passed on as they are.

#include "image/image_platform.h"

#include "image/image_file.h"
#include "image/image_read_back.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brenvola {

const char* const ImageFileName = "./BRENVOLA.E2P";
const char* const ImagePathSeparators = "/";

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

ImageError ImagePlatformStreamFailure() {
    return ImageErrorFromCode(errno);
}

namespace {

// The error of the system call that has just failed.
ImageError LastError() {
    return ImageErrorFromCode(errno);
}

// fstat of a descriptor just opened: kept when it is a regular file, closed
// and refused otherwise.
bool KeepRegularFile(int fd, ImageError& error) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        return true;
    }
    const ImageError statError = LastError();
    const bool folder = S_ISDIR(info.st_mode);
    ::close(fd);
    error = folder              ? ImageErrorFromCode(EISDIR)
            : info.st_mode != 0 ? ImageError{ImageErrorKind::NotRegularFile}
                                : statError;
    return false;
}

// The error of an open of path that failed with code: a socket, which no
// open reaches (ENXIO, as a device without its hardware), is not a regular
// file.
ImageError OpenFailure(const char* path, int code) {
    struct stat info {};
    if (code == ENXIO && ::stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
        return {ImageErrorKind::NotRegularFile};
    }
    return ImageErrorFromCode(code);
}

} // namespace

std::FILE* ImagePlatformOpen(const char* path, const char* mode, ImageError& error) {
    // Without O_NONBLOCK the open of a FIFO waits for its other end and that
    // of a serial line for its carrier; only a regular file is kept. The
    // flag stays: it has no effect on a regular file's reads and writes
    // (open(2)), and clearing it would cost a call on every open.
    const int fd = ::open(path, OpenFlags(mode) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = OpenFailure(path, errno);
        return nullptr;
    }
    if (!KeepRegularFile(fd, error)) {
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, mode);
    if (stream == nullptr) {
        error = LastError();
        ::close(fd);
    }
    return stream;
}

std::FILE* ImagePlatformCreateNew(const char* path, ImageError& error) {
    // "x" is honoured by glibc: O_CREAT | O_EXCL.
    std::FILE* stream = std::fopen(path, "wbx");
    if (stream == nullptr) {
        error = LastError();
    }
    return stream;
}

ImageError ImagePlatformSync(std::FILE* stream) {
    return ImagePlatformSyncHeld(::fileno(stream));
}

ImageError ImagePlatformSyncFolderOf(const char* path) {
    std::string folder = path;
    const std::size_t slash = folder.find_last_of('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return LastError();
    }
    ImageError error;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        error = LastError();
    }
    if (::close(fd) != 0 && !error.Failed()) {
        error = LastError();
    }
    return error;
}

ImageError ImageFileRemove(const char* path) {
    return ::unlink(path) != 0 ? LastError() : ImageOk;
}

bool ImagePlatformIsMissingOrEmpty(const char* path) {
    struct stat info {};
    if (::stat(path, &info) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(info.st_mode) && info.st_size == 0;
}

ImageHoldHandle ImagePlatformOpenHold(const char* path, bool& writable, ImageError& writeError,
                                      ImageError& error) {
    writable = true;
    writeError = ImageOk;
    int fd = ::open(path, O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY)) {
        // Read-only: still held and read, so that the refusal to write it
        // comes after the checks of what it holds, as for any image.
        writable = false;
        writeError = LastError();
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    if (fd < 0) {
        const int code = errno;
        struct stat link {};
        if (code == ENOENT && ::lstat(path, &link) == 0 && S_ISLNK(link.st_mode)) {
            error = {ImageErrorKind::LinkTargetMissing};
        } else {
            error = OpenFailure(path, code);
        }
        return NoHoldHandle;
    }
    return KeepRegularFile(fd, error) ? fd : NoHoldHandle;
}

ImageHoldHandle ImagePlatformCreateHeld(const char* path, ImageError& error) {
    // A new card holds a PIN and a password: for its owner alone.
    const int fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        // O_EXCL follows no link: the folder is what is missing.
        error = errno == ENOENT ? ImageError{ImageErrorKind::FolderMissing} : LastError();
        return NoHoldHandle;
    }
    return fd;
}

ImageLockTry ImagePlatformTryLock(ImageHoldHandle handle, ImageError& error) {
    if (::flock(static_cast<int>(handle), LOCK_EX | LOCK_NB) == 0) {
        return ImageLockTry::Taken;
    }
    switch (errno) {
    case EWOULDBLOCK:
    case EINTR:
        return ImageLockTry::HeldElsewhere;
    case ENOLCK:
    case EOPNOTSUPP:
    case ENOSYS:
    case EINVAL:
        return ImageLockTry::NotSupported;
    default:
        error = LastError();
        return ImageLockTry::Failed;
    }
}

ImageError ImagePlatformHeldFile(const char* path, ImageHoldHandle handle, bool& stillNamed,
                                 std::uint64_t& size) {
    struct stat held {};
    struct stat named {};
    if (::fstat(static_cast<int>(handle), &held) != 0) {
        return LastError();
    }
    if (::stat(path, &named) != 0) {
        stillNamed = false;
        return errno != ENOENT ? LastError() : ImageOk;
    }
    stillNamed = named.st_dev == held.st_dev && named.st_ino == held.st_ino;
    size = static_cast<std::uint64_t>(held.st_size);
    return ImageOk;
}

namespace {

ImageFileIdentity IdentityOfStat(const struct stat& status) {
    ImageFileIdentity identity;
    identity.volume = static_cast<std::uint64_t>(status.st_dev);
    identity.file = static_cast<std::uint64_t>(status.st_ino);
    identity.size = static_cast<std::uint64_t>(status.st_size);
    identity.modifiedNs =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return identity;
}

} // namespace

bool ImagePlatformIdentityOf(const char* path, ImageFileIdentity& identity) {
    struct stat named {};
    if (::stat(path, &named) != 0) {
        return false;
    }
    identity = IdentityOfStat(named);
    return true;
}

ImageError ImagePlatformHeldIdentity(ImageHoldHandle handle, ImageFileIdentity& identity) {
    struct stat held {};
    if (::fstat(static_cast<int>(handle), &held) != 0) {
        return LastError();
    }
    identity = IdentityOfStat(held);
    return ImageOk;
}

namespace {

// Reads up to count bytes of fd from its start: the number read or -1.
long ReadFromStart(int fd, std::uint8_t* buffer, std::size_t count) {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, buffer + got, count - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long>(got);
}

} // namespace

long ImagePlatformReadHeld(ImageHoldHandle handle, std::uint8_t* buffer, std::size_t count,
                           ImageError& error) {
    const long got = ReadFromStart(static_cast<int>(handle), buffer, count);
    if (got < 0) {
        error = LastError();
    }
    return got;
}

namespace {

// The unit of a read past the cache: O_DIRECT wants the buffer, the offset
// and the length in multiples of the device's logical block, which is 512 or
// 4096 bytes on every card and disk.
constexpr std::size_t DirectUnit = 4096;

// Reads up to count bytes of fd from its start through one aligned block at
// a time: the number read or -1.
long ReadDirect(int fd, std::uint8_t* buffer, std::size_t count) {
    alignas(DirectUnit) std::uint8_t block[DirectUnit];
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, block, DirectUnit, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        const std::size_t kept = std::min(static_cast<std::size_t>(n), count - got);
        std::memcpy(buffer + got, block, kept);
        got += kept;
        if (static_cast<std::size_t>(n) < DirectUnit) {
            break; // the file's end
        }
    }
    return static_cast<long>(got);
}

// The read of the cache-drop way: what was written is synchronised by now,
// its pages in memory are clean, and dropping them makes the read come from
// the medium, unless another program has them mapped.
long ReadAfterCacheDrop(int fd, std::uint8_t* buffer, std::size_t count) {
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    return ReadFromStart(fd, buffer, count);
}

} // namespace

long ImagePlatformReadBack(const char* path, std::uint8_t* buffer, std::size_t count,
                           ReadBackWay& way, ImageError& error) {
    // Past the cache where the file system takes it; one that refuses
    // O_DIRECT (EINVAL: tmpfs on Debian 12's Linux 6.1, some FUSE file
    // systems) is read after a drop of its cached pages.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    way = ReadBackWay::Direct;
    int fd = ::open(path, flags | O_DIRECT);
    if (fd < 0 && errno == EINVAL) {
        way = ReadBackWay::AfterCacheDrop;
        fd = ::open(path, flags);
    }
    if (fd < 0) {
        error = OpenFailure(path, errno);
        return -1;
    }
    if (!KeepRegularFile(fd, error)) {
        return -1;
    }
    long got = way == ReadBackWay::Direct ? ReadDirect(fd, buffer, count)
                                          : ReadAfterCacheDrop(fd, buffer, count);
    if (got < 0 && way == ReadBackWay::Direct && errno == EINVAL &&
        ::fcntl(fd, F_SETFL, flags & ~O_ACCMODE) == 0) {
        // A device whose block is larger than the unit: read the other way.
        way = ReadBackWay::AfterCacheDrop;
        got = ReadAfterCacheDrop(fd, buffer, count);
    }
    if (got < 0) {
        error = LastError();
    }
    ::close(fd);
    return got;
}

ImageError ImagePlatformWriteHeld(ImageHoldHandle handle, const std::uint8_t* buffer,
                                  std::size_t count, std::size_t& written) {
    written = 0;
    while (written < count) {
        const ssize_t n = ::pwrite(static_cast<int>(handle), buffer + written, count - written,
                                   static_cast<off_t>(written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n == 0 ? ImageErrorFromCode(EIO) : LastError();
        }
        written += static_cast<std::size_t>(n);
    }
    return ImageOk;
}

ImageError ImagePlatformSyncHeld(ImageHoldHandle handle) {
    if (::fsync(static_cast<int>(handle)) != 0 && errno != EINVAL && errno != EROFS) {
        // EINVAL, EROFS: the file is of a kind that cannot be synchronised.
        return LastError();
    }
    return ImageOk;
}

ImageError ImagePlatformResizeHeld(ImageHoldHandle handle, std::uint64_t length) {
    return ::ftruncate(static_cast<int>(handle), static_cast<off_t>(length)) != 0 ? LastError()
                                                                                  : ImageOk;
}

ImageError ImagePlatformMayWriteLength(std::uint64_t length) {
    // Asked once: nothing in the program changes its own limit, and a batch
    // saves a call per image.
    static const rlim_t largest = [] {
        struct rlimit limit {};
        return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 ? limit.rlim_cur : RLIM_INFINITY;
    }();
    if (largest == RLIM_INFINITY || largest >= length) {
        return ImageOk;
    }
    return ImageErrorFromCode(EFBIG);
}

ImageError ImagePlatformNameNew(const char* tempPath, const char* path, ImageHoldHandle) {
    if (::renameat2(AT_FDCWD, tempPath, AT_FDCWD, path, RENAME_NOREPLACE) == 0) {
        return ImageOk;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        return LastError();
    }
    // A file system without the exclusive rename: a second name, then the
    // temporary one removed. link() never replaces either.
    if (::link(tempPath, path) == 0) {
        ::unlink(tempPath);
        return ImageOk;
    }
    if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS) {
        return {ImageErrorKind::NotSupported, ENOTSUP};
    }
    return LastError();
}

void ImagePlatformCloseHold(ImageHoldHandle handle) {
    ::close(static_cast<int>(handle)); // releases the lock with it
}

void ImagePlatformRemoveHeld(const char* path, ImageHoldHandle handle) {
    struct stat held {};
    struct stat named {};
    if (::fstat(static_cast<int>(handle), &held) == 0 && ::lstat(path, &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
        ::unlink(path); // while the lock is still held
    }
    ImagePlatformCloseHold(handle);
}

void ImagePlatformSleepMs(int milliseconds) {
    const timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    ::nanosleep(&pause, nullptr);
}

} // namespace brenvola
