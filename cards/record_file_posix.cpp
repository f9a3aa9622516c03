/*
 * Appends lines to a file or creates a new one, and flushes the data before it reports success.
 * Both ways make at most one missing folder, write in a loop because a write may be short, sync
 * the file, and then sync the folder when a name was added to it. Errors are kept by value,
 * because later calls such as close may change errno.
 */
#include "cards/record_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "image/image_platform.h"

namespace brenvola {

namespace {

// Opens the record for appending; created tells what this open made: 0
// nothing, 1 the file, 2 the file and its folder.
int OpenForAppend(const std::string& path, int& created) {
    // O_NONBLOCK makes opening a FIFO without a reader fail at once instead of waiting; O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    const int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    created = 0;
    int fd = ::open(path.c_str(), flags);
    if (fd >= 0 || errno != ENOENT) {
        return fd;
    }
    // O_EXCL shows whether this call made the file, which created must tell. If another run was
    // faster, EEXIST leads to a plain open below.
    fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
    if (fd < 0 && errno == ENOENT) {
        const std::size_t end = path.find_last_of('/');
        if (end == std::string::npos || end == 0 ||
            ::mkdir(path.substr(0, end).c_str(), 0777) != 0) {
            // Reports the missing path rather than the reason mkdir failed.
            errno = ENOENT;
            return -1;
        }
        // Counts the folder first; the file adds one below, which gives 2.
        created = 1;
        fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
    }
    if (fd < 0 && errno == EEXIST) {
        return ::open(path.c_str(), flags); // another run made it meanwhile
    }
    if (fd >= 0) {
        ++created;
    }
    return fd;
}

ImageError Failure(int fd, int error) {
    ::close(fd);
    return ImageErrorFromCode(error);
}

} // namespace

ImageError AppendLineDurably(const std::string& path, const std::string& line) {
    int created = 0;
    const int fd = OpenForAppend(path, created);
    if (fd < 0) {
        return errno == EISDIR ? ImageError{ImageErrorKind::Folder, EISDIR}
                               : ImageErrorFromCode(errno);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return Failure(fd, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return ImageError{ImageErrorKind::NotRegularFile, 0};
    }
    // One write in the ordinary case; a short one is followed by the rest,
    // which tells why it stopped. Another run appending at the same moment
    // is not expected: the line is cut back to where the file ended.
    const off_t start = status.st_size;
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t written = ::write(fd, line.data() + done, line.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk.
            const int error = written < 0 ? errno : ENOSPC;
            // If 120 bytes of a 300-byte line reached a file of 5000, it is cut back to 5000.
            if (done > 0) {
                (void)::ftruncate(fd, start);
            }
            return Failure(fd, error);
        }
        done += static_cast<std::size_t>(written);
    }
    // fsync gives EINVAL or EROFS where the file cannot be synced at all; that does not count as a
    // failed append.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        return Failure(fd, errno);
    }
    if (::close(fd) != 0) {
        return ImageErrorFromCode(errno);
    }
    // A new record's name, and a new folder's, survive a power cut too.
    if (created > 0) {
        const ImageError error = ImagePlatformSyncFolderOf(path.c_str());
        if (error.Failed()) {
            return error;
        }
    }
    if (created > 1) {
        return ImagePlatformSyncFolderOf(path.substr(0, path.find_last_of('/')).c_str());
    }
    return ImageOk;
}

ImageError WriteNewFileDurably(const std::string& path, const std::uint8_t* bytes,
                               std::size_t count) {
    // O_EXCL makes an existing name fail with EEXIST, even when it is a link, so nothing is
    // overwritten.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags, 0600);
    bool madeFolder = false;
    const std::size_t end = path.find_last_of('/');
    if (fd < 0 && errno == ENOENT && end != std::string::npos && end > 0) {
        // EEXIST is accepted because another run may have made the folder since the open failed.
        if (::mkdir(path.substr(0, end).c_str(), 0700) != 0 && errno != EEXIST) {
            return ImageErrorFromCode(errno);
        }
        madeFolder = true;
        fd = ::open(path.c_str(), flags, 0600);
    }
    if (fd < 0) {
        return ImageErrorFromCode(errno);
    }
    std::size_t done = 0;
    int error = 0;
    while (done < count && error == 0) {
        const ssize_t written = ::write(fd, bytes + done, count - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            error = written < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    // The first error is the one reported: after a failed write the sync is skipped, and a failing
    // close does not replace it.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0) {
        const ImageError synced = ImagePlatformSyncFolderOf(path.c_str());
        if (!synced.Failed() && madeFolder) {
            return ImagePlatformSyncFolderOf(path.substr(0, end).c_str());
        }
        if (!synced.Failed()) {
            return ImageOk;
        }
        // EIO stands in when the failed sync gave no code, so error is not 0 on the way out.
        error = synced.code != 0 ? synced.code : EIO;
    }
    ::unlink(path.c_str());
    return ImageErrorFromCode(error);
}

} // namespace brenvola
