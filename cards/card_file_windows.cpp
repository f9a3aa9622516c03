#include "cards/card_file.h"

#include <cerrno>

#include <io.h>
#include <sys/stat.h>

#include <windows.h>

#include "common/wide_text.h"
#include "image/image_identity_windows.h"

namespace brenvola {

namespace {

bool Wide(const std::string& path, std::wstring& wide) {
    if (!WideFromUtf8(path, wide)) {
        return false;
    }
    // _wstat64 refuses a drive's root or a folder with a trailing separator
    // only when it is not a root: "E:\" stays, "E:\cards\" loses its "\".
    while (wide.size() > 3 && (wide.back() == L'\\' || wide.back() == L'/')) {
        wide.pop_back();
    }
    return true;
}

// What the system tells of an open handle of path: the volume serial number
// and file index that tell one file from another. Opened for no access, which
// no program's sharing refuses; a folder too.
bool HandleInformation(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    const HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool got = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    return got;
}

} // namespace

ImageError StampCardFile(const std::string& path, CardFileStamp& stamp) {
    stamp = CardFileStamp{};
    std::wstring wide;
    if (!Wide(path, wide)) {
        return ImageError{ImageErrorKind::System, EINVAL};
    }
    struct _stat64 status {};
    if (_wstat64(wide.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return ImageOk;
        }
        return ImageErrorFromCode(errno);
    }
    stamp.exists = true;
    stamp.regular = (status.st_mode & _S_IFREG) != 0;
    stamp.folder = (status.st_mode & _S_IFDIR) != 0;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(status.st_mtime) * 1000000000;
    stamp.changedNs = static_cast<std::int64_t>(status.st_ctime) * 1000000000;
    BY_HANDLE_FILE_INFORMATION info{};
    if (HandleInformation(wide, info)) {
        // The identity a held image gives: the volume, the file's index and
        // the last write time to its 100 ns.
        const ImageFileIdentity identity = IdentityOf(info);
        stamp.device = identity.volume;
        stamp.inode = identity.file;
        stamp.modifiedNs = identity.modifiedNs;
    }
    return ImageOk;
}

bool CardFolderExists(const std::string& path) {
    std::wstring wide;
    struct _stat64 status {};
    return Wide(path, wide) && _wstat64(wide.c_str(), &status) == 0 &&
           (status.st_mode & _S_IFDIR) != 0;
}

bool CardFolderVolume(const std::string& folder, std::uint64_t& volume, bool& mountPoint) {
    std::wstring wide;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!Wide(folder, wide) || !HandleInformation(wide, info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return false;
    }
    volume = info.dwVolumeSerialNumber;
    mountPoint = wide.size() == 3 && wide[1] == L':';
    return true;
}

bool CardFolderWritable(const std::string& folder) {
    // A write-protected card is told by its volume (card_source_windows.cpp);
    // a folder's read-only attribute means nothing to Windows.
    std::wstring wide;
    return Wide(folder, wide) && _waccess(wide.c_str(), 2) == 0;
}

} // namespace brenvola
