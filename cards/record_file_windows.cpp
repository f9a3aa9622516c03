#include "cards/record_file.h"

#include <cerrno>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "common/wide_text.h"

namespace brenvola {

namespace {

int OpenForAppend(const std::wstring& path) {
    const int flags = _O_WRONLY | _O_APPEND | _O_CREAT | _O_BINARY;
    int fd = _wopen(path.c_str(), flags, _S_IREAD | _S_IWRITE);
    if (fd < 0 && errno == ENOENT) {
        const std::size_t end = path.find_last_of(L"\\/");
        if (end != std::wstring::npos && end > 0 && _wmkdir(path.substr(0, end).c_str()) == 0) {
            fd = _wopen(path.c_str(), flags, _S_IREAD | _S_IWRITE);
        } else {
            errno = ENOENT;
        }
    }
    return fd;
}

ImageError Failure(int fd, int error) {
    _close(fd);
    return ImageErrorFromCode(error);
}

} // namespace

ImageError AppendLineDurably(const std::string& path, const std::string& line) {
    std::wstring wide;
    if (!WideFromUtf8(path, wide)) {
        return ImageError{ImageErrorKind::System, EINVAL};
    }
    struct _stat64 before {};
    if (_wstat64(wide.c_str(), &before) == 0 && (before.st_mode & _S_IFDIR) != 0) {
        return ImageError{ImageErrorKind::Folder, EISDIR};
    }
    const int fd = OpenForAppend(wide);
    if (fd < 0) {
        return ImageErrorFromCode(errno);
    }
    struct _stat64 status {};
    if (_fstat64(fd, &status) != 0) {
        return Failure(fd, errno);
    }
    if ((status.st_mode & _S_IFREG) == 0) {
        _close(fd);
        return ImageError{ImageErrorKind::NotRegularFile, 0};
    }
    // One write in the ordinary case; a short one is followed by the rest,
    // which tells why it stopped.
    const __int64 start = status.st_size;
    std::size_t done = 0;
    while (done < line.size()) {
        const int written =
            _write(fd, line.data() + done, static_cast<unsigned>(line.size() - done));
        if (written <= 0) {
            const int error = written < 0 ? errno : ENOSPC;
            if (done > 0) {
                (void)_chsize_s(fd, start);
            }
            return Failure(fd, error);
        }
        done += static_cast<std::size_t>(written);
    }
    // The C runtime's _commit is the system's FlushFileBuffers.
    if (_commit(fd) != 0) {
        return Failure(fd, errno);
    }
    if (_close(fd) != 0) {
        return ImageErrorFromCode(errno);
    }
    return ImageOk;
}

ImageError WriteNewFileDurably(const std::string& path, const std::uint8_t* bytes,
                               std::size_t count) {
    std::wstring wide;
    if (!WideFromUtf8(path, wide)) {
        return ImageError{ImageErrorKind::System, EINVAL};
    }
    const int flags = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY;
    int fd = _wopen(wide.c_str(), flags, _S_IREAD | _S_IWRITE);
    const std::size_t end = wide.find_last_of(L"\\/");
    if (fd < 0 && errno == ENOENT && end != std::wstring::npos && end > 0) {
        if (_wmkdir(wide.substr(0, end).c_str()) != 0 && errno != EEXIST) {
            return ImageErrorFromCode(errno);
        }
        fd = _wopen(wide.c_str(), flags, _S_IREAD | _S_IWRITE);
    }
    if (fd < 0) {
        return ImageErrorFromCode(errno);
    }
    std::size_t done = 0;
    int error = 0;
    while (done < count) {
        const int written = _write(fd, bytes + done, static_cast<unsigned>(count - done));
        if (written <= 0) {
            error = written < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    if (error == 0 && _commit(fd) != 0) {
        error = errno;
    }
    if (_close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0) {
        return ImageOk;
    }
    _wunlink(wide.c_str());
    return ImageErrorFromCode(error);
}

} // namespace brenvola
