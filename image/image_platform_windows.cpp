// The image layer on Windows: UTF-8 paths go through the wide-character API,
// so that folder names outside the 8-bit code page open too.

#include "image/image_platform.h"

#include "image/image_file.h"
#include "image/image_read_back.h"

#include "common/wide_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <windows.h>

namespace brenvola {

const char* const ImageFileName = ".\\BRENVOLA.E2P";
const char* const ImagePathSeparators = "/\\";

// The C runtime reports a file held by another program as EACCES, like a
// file the user may not open; the system's own error tells them apart.
ImageError ImagePlatformStreamFailure() {
    const DWORD systemError = GetLastError();
    if (errno == EACCES &&
        (systemError == ERROR_SHARING_VIOLATION || systemError == ERROR_LOCK_VIOLATION)) {
        return ImageErrorFromCode(EBUSY);
    }
    return ImageErrorFromCode(errno);
}

namespace {

const ImageError NotRegularFile{ImageErrorKind::NotRegularFile};

// False, with error set, when path is not valid UTF-8.
bool WidePath(const char* path, std::wstring& out, ImageError& error) {
    if (!WideFromUtf8(path, out)) {
        error = ImageErrorFromCode(EINVAL);
        return false;
    }
    return true;
}

// Whether the system takes path for a device's name (CONOUT$, CON, NUL,
// aux.e2p): its full form is then \\.\NAME, which the path as written is
// not. The console's names fail to open without a console, before their
// type can be asked.
bool NamesDevice(const std::wstring& widePath) {
    if (widePath.rfind(L"\\\\", 0) == 0) {
        return false; // \\.\ and \\?\ forms, and shares: as written
    }
    wchar_t full[16];
    const DWORD length = GetFullPathNameW(widePath.c_str(), 16, full, nullptr);
    return length > 4 && length < 16 && std::wcsncmp(full, L"\\\\.\\", 4) == 0;
}

bool IsDiskFile(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK;
}

} // namespace

std::FILE* ImagePlatformOpen(const char* path, const char* mode, ImageError& error) {
    std::wstring widePath;
    std::wstring wideMode;
    if (!WidePath(path, widePath, error) || !WidePath(mode, wideMode, error)) {
        return nullptr;
    }
    // Opens with _SH_DENYNO: other readers and writers are not shut out.
    std::FILE* stream = _wfopen(widePath.c_str(), wideMode.c_str());
    if (stream == nullptr) {
        const ImageError failure = ImagePlatformStreamFailure(); // before another call sets it
        error = NamesDevice(widePath) ? NotRegularFile : failure;
        if (error.code == EACCES) {
            // A folder is refused as access denied here; say what it is.
            const DWORD attributes = GetFileAttributesW(widePath.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                error = ImageErrorFromCode(EISDIR);
            }
        }
        return nullptr;
    }
    if (!IsDiskFile(stream)) {
        // COM1, AUX, NUL and their forms with an extension ("aux.e2p") name
        // devices: a read of a serial line waits, NUL gives nothing.
        std::fclose(stream);
        error = NotRegularFile;
        return nullptr;
    }
    return stream;
}

std::FILE* ImagePlatformCreateNew(const char* path, ImageError& error) {
    std::wstring widePath;
    if (!WidePath(path, widePath, error)) {
        return nullptr;
    }
    // The C runtime ignores the "x" of fopen and would empty an existing
    // file; _O_EXCL is the system's own exclusive create.
    const int fd =
        _wopen(widePath.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        error = ImagePlatformStreamFailure();
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "wb");
    if (stream == nullptr) {
        error = ImageErrorFromCode(errno);
        _close(fd);
    }
    return stream;
}

ImageError ImagePlatformSync(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    if (handle == INVALID_HANDLE_VALUE) {
        return ImageErrorFromCode(EBADF);
    }
    return ImagePlatformSyncHeld(reinterpret_cast<ImageHoldHandle>(handle));
}

ImageError ImagePlatformSyncFolderOf(const char*) {
    // Windows gives an ordinary program no flush of a folder: the file's own
    // flush (FlushFileBuffers) is all there is.
    return ImageOk;
}

ImageError ImageFileRemove(const char* path) {
    std::wstring widePath;
    ImageError error;
    if (WidePath(path, widePath, error) && _wremove(widePath.c_str()) != 0) {
        error = ImageErrorFromCode(errno);
    }
    return error;
}

bool ImagePlatformIsMissingOrEmpty(const char* path) {
    std::wstring widePath;
    ImageError ignored;
    if (!WidePath(path, widePath, ignored)) {
        return false;
    }
    struct _stat64 info {};
    if (_wstat64(widePath.c_str(), &info) != 0) {
        return errno == ENOENT;
    }
    return (info.st_mode & _S_IFMT) == _S_IFREG && info.st_size == 0;
}

namespace {

HANDLE AsHandle(ImageHoldHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The lock's one byte, far beyond any image: a lock on Windows binds the
// bytes it covers, so a lock on the image's own bytes would make the writes
// of the image through another handle fail.
OVERLAPPED LockedByte() {
    OVERLAPPED at{};
    at.Offset = 0;
    at.OffsetHigh = 0x40000000; // 2^62
    return at;
}

// The error of a CreateFileW that failed on path.
ImageError OpenFailure(DWORD systemError, const std::wstring& widePath, bool createNew) {
    switch (systemError) {
    case ERROR_FILE_NOT_FOUND: {
        const DWORD attributes = GetFileAttributesW(widePath.c_str());
        const bool link = attributes != INVALID_FILE_ATTRIBUTES &&
                          (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        return link ? ImageError{ImageErrorKind::LinkTargetMissing} : ImageErrorFromCode(ENOENT);
    }
    case ERROR_PATH_NOT_FOUND:
        return createNew ? ImageError{ImageErrorKind::FolderMissing} : ImageErrorFromCode(ENOENT);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return ImageErrorFromCode(EEXIST);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return ImageErrorFromCode(EBUSY);
    case ERROR_ACCESS_DENIED: {
        const DWORD attributes = GetFileAttributesW(widePath.c_str());
        const bool folder =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return ImageErrorFromCode(folder ? EISDIR : EACCES);
    }
    case ERROR_WRITE_PROTECT:
        return ImageErrorFromCode(EROFS);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        return ImageErrorFromCode(EINVAL);
    default:
        return ImageErrorFromCode(EIO);
    }
}

// The error of a failed ReadFile, WriteFile or flush.
ImageError TransferFailure(DWORD systemError) {
    switch (systemError) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ImageErrorFromCode(ENOSPC);
    case ERROR_LOCK_VIOLATION:
        return ImageErrorFromCode(EBUSY);
    case ERROR_WRITE_PROTECT:
        return ImageErrorFromCode(EROFS);
    default:
        return ImageErrorFromCode(EIO);
    }
}

} // namespace

namespace {

// A CreateFileW of path shared with every reader and writer. The hold does
// not share deletion: a file that a run holds cannot be removed or replaced
// under it.
HANDLE OpenShared(const std::wstring& widePath, DWORD access, DWORD disposition) {
    return CreateFileW(widePath.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Keeps handle when it is a file on a disk. COM1, AUX, NUL and their forms
// with an extension name devices.
ImageHoldHandle KeepDiskFile(HANDLE handle, ImageError& error) {
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        error = NotRegularFile;
        return NoHoldHandle;
    }
    return reinterpret_cast<ImageHoldHandle>(handle);
}

} // namespace

ImageHoldHandle ImagePlatformOpenHold(const char* path, bool& writable, ImageError& writeError,
                                      ImageError& error) {
    writable = true;
    writeError = ImageOk;
    std::wstring widePath;
    if (!WidePath(path, widePath, error)) {
        return NoHoldHandle;
    }
    HANDLE handle = OpenShared(widePath, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD systemError = GetLastError();
        if (systemError != ERROR_ACCESS_DENIED && systemError != ERROR_WRITE_PROTECT) {
            const ImageError failure = OpenFailure(systemError, widePath, false);
            error = NamesDevice(widePath) ? NotRegularFile : failure;
            return NoHoldHandle;
        }
        // A read-only file or medium (or a folder): held and read, so that
        // the refusal to write comes after the checks of what it holds.
        writable = false;
        writeError = ImageErrorFromCode(systemError == ERROR_WRITE_PROTECT ? EROFS : EACCES);
        handle = OpenShared(widePath, GENERIC_READ, OPEN_EXISTING);
        if (handle == INVALID_HANDLE_VALUE) {
            const ImageError failure = OpenFailure(GetLastError(), widePath, false);
            error = NamesDevice(widePath) ? NotRegularFile : failure;
            return NoHoldHandle;
        }
    }
    return KeepDiskFile(handle, error);
}

ImageHoldHandle ImagePlatformCreateHeld(const char* path, ImageError& error) {
    std::wstring widePath;
    if (!WidePath(path, widePath, error)) {
        return NoHoldHandle;
    }
    // DELETE: the new file is named or removed through this very handle.
    const HANDLE handle =
        CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        error = OpenFailure(GetLastError(), widePath, true);
        return NoHoldHandle;
    }
    return KeepDiskFile(handle, error);
}

ImageLockTry ImagePlatformTryLock(ImageHoldHandle handle, ImageError& error) {
    OVERLAPPED at = LockedByte();
    if (LockFileEx(AsHandle(handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &at)) {
        return ImageLockTry::Taken;
    }
    switch (GetLastError()) {
    case ERROR_LOCK_VIOLATION:
    case ERROR_IO_PENDING:
        return ImageLockTry::HeldElsewhere;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return ImageLockTry::NotSupported;
    default:
        error = ImageErrorFromCode(EIO);
        return ImageLockTry::Failed;
    }
}

ImageError ImagePlatformHeldFile(const char*, ImageHoldHandle handle, bool& stillNamed,
                                 std::uint64_t& size) {
    // The handle does not share deletion: nobody removed or replaced the
    // file while it was open, short of a program that had marked it for
    // deletion before.
    FILE_STANDARD_INFO info{};
    if (!GetFileInformationByHandleEx(AsHandle(handle), FileStandardInfo, &info, sizeof info)) {
        return ImageErrorFromCode(EIO);
    }
    stillNamed = !info.DeletePending;
    size = static_cast<std::uint64_t>(info.EndOfFile.QuadPart);
    return ImageOk;
}

namespace {

// A file's identity from what the system tells of an open handle.
ImageFileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& info) {
    // FILETIME counts 100 ns steps from 1601; 11644473600 s lie before 1970.
    constexpr std::int64_t From1601 = 116444736000000000LL;
    const std::int64_t written =
        (static_cast<std::int64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
        info.ftLastWriteTime.dwLowDateTime;
    ImageFileIdentity identity;
    identity.volume = info.dwVolumeSerialNumber;
    identity.file = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    identity.modifiedNs = (written - From1601) * 100;
    return identity;
}

} // namespace

bool ImagePlatformIdentityOf(const char* path, ImageFileIdentity& identity) {
    std::wstring widePath;
    ImageError error;
    if (!WidePath(path, widePath, error)) {
        return false;
    }
    const HANDLE handle =
        CreateFileW(widePath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool got = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    if (got) {
        identity = IdentityOf(info);
    }
    return got;
}

ImageError ImagePlatformHeldIdentity(ImageHoldHandle handle, ImageFileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(AsHandle(handle), &info)) {
        return ImageErrorFromCode(EIO);
    }
    identity = IdentityOf(info);
    return ImageOk;
}

long ImagePlatformReadHeld(ImageHoldHandle handle, std::uint8_t* buffer, std::size_t count,
                           ImageError& failure) {
    std::size_t got = 0;
    while (got < count) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(got);
        DWORD n = 0;
        if (!ReadFile(AsHandle(handle), buffer + got, static_cast<DWORD>(count - got), &n, &at)) {
            const DWORD error = GetLastError();
            if (error == ERROR_HANDLE_EOF) {
                break;
            }
            failure = TransferFailure(error);
            return -1;
        }
        if (n == 0) {
            break;
        }
        got += n;
    }
    return static_cast<long>(got);
}

namespace {

// The length of a transfer without the cache: a multiple of the volume's
// sector, read from the handle, or from its volume where the system has no
// storage information for a handle.
DWORD SectorSize(HANDLE handle, const std::wstring& widePath) {
    FILE_STORAGE_INFO storage{};
    if (GetFileInformationByHandleEx(handle, FileStorageInfo, &storage, sizeof storage)) {
        const DWORD sector = std::max<DWORD>(storage.LogicalBytesPerSector,
                                             storage.PhysicalBytesPerSectorForPerformance);
        if (sector != 0) {
            return sector;
        }
    }
    // Wine 8 has no storage information (ERROR_CALL_NOT_IMPLEMENTED).
    wchar_t volume[MAX_PATH + 1];
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    if (GetVolumePathNameW(widePath.c_str(), volume, MAX_PATH + 1) &&
        GetDiskFreeSpaceW(volume, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters) &&
        bytesPerSector != 0) {
        return bytesPerSector;
    }
    return 4096; // the largest sector of a card or disk
}

// Reads up to count bytes from the start of an unbuffered handle in whole
// sectors into memory aligned for any sector (VirtualAlloc's granularity):
// the number read, or -1 with systemError.
long ReadUnbuffered(HANDLE handle, DWORD sector, std::uint8_t* buffer, std::size_t count,
                    DWORD& systemError) {
    const std::size_t length = (count + sector - 1) / sector * sector;
    auto* aligned = static_cast<std::uint8_t*>(
        VirtualAlloc(nullptr, length, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (aligned == nullptr) {
        systemError = GetLastError();
        return -1;
    }
    std::size_t got = 0;
    long result = 0;
    while (got < length) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(got);
        DWORD n = 0;
        if (!ReadFile(handle, aligned + got, static_cast<DWORD>(length - got), &n, &at)) {
            systemError = GetLastError();
            if (systemError != ERROR_HANDLE_EOF) {
                result = -1;
            }
            break;
        }
        got += n;
        if (n == 0 || got % sector != 0) {
            break; // the file's end
        }
    }
    if (result == 0) {
        result = static_cast<long>(std::min(got, count));
        std::memcpy(buffer, aligned, static_cast<std::size_t>(result));
    }
    VirtualFree(aligned, 0, MEM_RELEASE);
    return result;
}

} // namespace

long ImagePlatformReadBack(const char* path, std::uint8_t* buffer, std::size_t count,
                           ReadBackWay& way, ImageError& error) {
    std::wstring widePath;
    if (!WidePath(path, widePath, error)) {
        return -1;
    }
    // A fresh handle on the name that bypasses the system's cache:
    // FlushFileBuffers has sent the bytes to the medium, and an unbuffered
    // read takes them from there. A volume that refuses it is read through
    // the cache, and says so.
    way = ReadBackWay::Direct;
    HANDLE handle = CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_NO_BUFFERING, nullptr);
    const DWORD openError = handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (openError == ERROR_INVALID_PARAMETER || openError == ERROR_NOT_SUPPORTED) {
        way = ReadBackWay::Buffered;
        handle = OpenShared(widePath, GENERIC_READ, OPEN_EXISTING);
    }
    if (handle == INVALID_HANDLE_VALUE) {
        error = OpenFailure(GetLastError(), widePath, false);
        return -1;
    }
    const ImageHoldHandle held = KeepDiskFile(handle, error);
    if (held == NoHoldHandle) {
        return -1;
    }
    long got = -1;
    if (way == ReadBackWay::Direct) {
        DWORD systemError = 0;
        got = ReadUnbuffered(handle, SectorSize(handle, widePath), buffer, count, systemError);
        if (got < 0 && systemError == ERROR_INVALID_PARAMETER) {
            // The sector was not what the volume said: read through the cache.
            CloseHandle(handle);
            way = ReadBackWay::Buffered;
            handle = OpenShared(widePath, GENERIC_READ, OPEN_EXISTING);
            if (handle == INVALID_HANDLE_VALUE) {
                error = OpenFailure(GetLastError(), widePath, false);
                return -1;
            }
        } else if (got < 0) {
            error = TransferFailure(systemError);
        }
    }
    if (way == ReadBackWay::Buffered) {
        got =
            ImagePlatformReadHeld(reinterpret_cast<ImageHoldHandle>(handle), buffer, count, error);
    }
    CloseHandle(handle);
    return got;
}

ImageError ImagePlatformWriteHeld(ImageHoldHandle handle, const std::uint8_t* buffer,
                                  std::size_t count, std::size_t& written) {
    written = 0;
    while (written < count) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(written);
        DWORD n = 0;
        if (!WriteFile(AsHandle(handle), buffer + written, static_cast<DWORD>(count - written), &n,
                       &at)) {
            written += n;
            return TransferFailure(GetLastError());
        }
        if (n == 0) {
            return ImageErrorFromCode(EIO);
        }
        written += n;
    }
    return ImageOk;
}

ImageError ImagePlatformSyncHeld(ImageHoldHandle handle) {
    if (!FlushFileBuffers(AsHandle(handle))) {
        // The device or file system has no flush request at all.
        const DWORD error = GetLastError();
        if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED) {
            return ImageOk;
        }
        return ImageErrorFromCode(EIO);
    }
    return ImageOk;
}

ImageError ImagePlatformResizeHeld(ImageHoldHandle handle, std::uint64_t length) {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(length);
    if (!SetFileInformationByHandle(AsHandle(handle), FileEndOfFileInfo, &end, sizeof end)) {
        return ImageErrorFromCode(EIO);
    }
    return ImageOk;
}

ImageError ImagePlatformMayWriteLength(std::uint64_t) {
    return ImageOk; // Windows sets no file size limit on a process
}

ImageError ImagePlatformNameNew(const char*, const char* path, ImageHoldHandle handle) {
    std::wstring relativePath;
    ImageError error;
    if (!WidePath(path, relativePath, error)) {
        return error;
    }
    // The rename of the open file itself, never over an existing name; the
    // request takes a full path.
    std::wstring widePath(GetFullPathNameW(relativePath.c_str(), 0, nullptr, nullptr), L'\0');
    const DWORD length = GetFullPathNameW(relativePath.c_str(), static_cast<DWORD>(widePath.size()),
                                          widePath.data(), nullptr);
    if (length == 0 || length >= widePath.size()) {
        return ImageErrorFromCode(EINVAL);
    }
    widePath.resize(length);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + widePath.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(widePath.size() * sizeof(wchar_t));
    std::memcpy(rename->FileName, widePath.c_str(), widePath.size() * sizeof(wchar_t));
    if (SetFileInformationByHandle(AsHandle(handle), FileRenameInfo, rename,
                                   static_cast<DWORD>(buffer.size()))) {
        return ImageOk;
    }
    const DWORD systemError = GetLastError();
    if (systemError == ERROR_ALREADY_EXISTS || systemError == ERROR_FILE_EXISTS) {
        return ImageErrorFromCode(EEXIST);
    }
    if (systemError == ERROR_INVALID_PARAMETER || systemError == ERROR_NOT_SUPPORTED ||
        systemError == ERROR_INVALID_FUNCTION) {
        return {ImageErrorKind::NotSupported, ENOTSUP};
    }
    return OpenFailure(systemError, widePath, true);
}

void ImagePlatformCloseHold(ImageHoldHandle handle) {
    OVERLAPPED at = LockedByte();
    UnlockFileEx(AsHandle(handle), 0, 1, 0, &at); // fails harmlessly when not taken
    CloseHandle(AsHandle(handle));
}

void ImagePlatformRemoveHeld(const char*, ImageHoldHandle handle) {
    // Removed through the handle: the very file it holds, whatever has its
    // name now. A handle opened without DELETE access (an existing image)
    // cannot remove, and an existing image is never removed.
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(AsHandle(handle), FileDispositionInfo, &disposition,
                               sizeof disposition);
    ImagePlatformCloseHold(handle);
}

void ImagePlatformSleepMs(int milliseconds) {
    Sleep(static_cast<DWORD>(milliseconds));
}

} // namespace brenvola
