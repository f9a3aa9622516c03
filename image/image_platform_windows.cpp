// The image layer on Windows: UTF-8 paths go through the wide-character API,
// so that folder names outside the 8-bit code page open too.

#include "image/image_platform.h"

#include "image/image_file.h"

#include "image/image_read.h"

#include "common/wide_text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <sys/stat.h>
#include <windows.h>

namespace brenvola {

const char* const ImageFileName = ".\\BRENVOLA.E2P";

// The C runtime reports a file held by another program as EACCES, like a
// file the user may not open; EBUSY, which it never gives for a file, tells
// them apart.
std::string ImagePlatformErrorText(int error) {
    return error == EBUSY ? "in use by another program" : std::strerror(error);
}

int ImagePlatformFailure() {
    const DWORD systemError = GetLastError();
    if (errno == EACCES &&
        (systemError == ERROR_SHARING_VIOLATION || systemError == ERROR_LOCK_VIOLATION)) {
        return EBUSY;
    }
    return errno;
}

namespace {

// False, with errno set, when path is not valid UTF-8.
bool WidePath(const char* path, std::wstring& out) {
    if (!WideFromUtf8(path, out)) {
        errno = EINVAL;
        return false;
    }
    return true;
}

bool IsDiskFile(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK;
}

} // namespace

std::FILE* ImagePlatformOpen(const char* path, const char* mode) {
    std::wstring widePath;
    std::wstring wideMode;
    if (!WidePath(path, widePath) || !WideFromUtf8(mode, wideMode)) {
        return nullptr;
    }
    // Opens with _SH_DENYNO: other readers and writers are not shut out.
    std::FILE* stream = _wfopen(widePath.c_str(), wideMode.c_str());
    if (stream == nullptr) {
        errno = ImagePlatformFailure();
    }
    if (stream == nullptr && errno == EACCES) {
        // A folder is refused as access denied here; say what it is.
        const DWORD attributes = GetFileAttributesW(widePath.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            errno = EISDIR;
        }
    }
    if (stream != nullptr && !IsDiskFile(stream)) {
        // COM1, AUX, NUL and their forms with an extension ("aux.e2p") name
        // devices: a read of a serial line waits, NUL gives nothing.
        std::fclose(stream);
        errno = ImageNotRegularFile;
        return nullptr;
    }
    return stream;
}

std::FILE* ImagePlatformCreateNew(const char* path) {
    std::wstring widePath;
    if (!WidePath(path, widePath)) {
        return nullptr;
    }
    // The C runtime ignores the "x" of fopen and would empty an existing
    // file; _O_EXCL is the system's own exclusive create.
    const int fd =
        _wopen(widePath.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "wb");
    if (stream == nullptr) {
        _close(fd);
    }
    return stream;
}

bool ImagePlatformSync(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return true;
    }
    if (!FlushFileBuffers(handle)) {
        // The device or file system has no flush request at all.
        const DWORD error = GetLastError();
        if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED) {
            return false;
        }
        errno = EIO;
        return true;
    }
    return false;
}

bool ImagePlatformSyncFolderOf(const char*) {
    // Windows gives an ordinary program no flush of a folder: the file's own
    // flush (FlushFileBuffers) is all there is.
    return false;
}

bool ImageFileRemove(const char* path) {
    std::wstring widePath;
    return !WidePath(path, widePath) || _wremove(widePath.c_str()) != 0;
}

bool ImagePlatformIsMissingOrEmpty(const char* path) {
    std::wstring widePath;
    if (!WidePath(path, widePath)) {
        return false;
    }
    struct _stat64 info {};
    if (_wstat64(widePath.c_str(), &info) != 0) {
        return errno == ENOENT;
    }
    return (info.st_mode & _S_IFMT) == _S_IFREG && info.st_size == 0;
}

} // namespace brenvola
