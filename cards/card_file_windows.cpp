#include "cards/card_file.h"

#include <cerrno>

#include <io.h>
#include <sys/stat.h>

#include "common/wide_text.h"
#include "image/image_platform.h"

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
    ImageFileIdentity identity;
    if (ImagePlatformIdentityOf(path.c_str(), identity)) {
        // The identity a held image gives: the volume, the file's index and
        // the last write time to its 100 ns.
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

bool CardFolderVolume(const std::string& folder, std::uint64_t& volume) {
    ImageFileIdentity identity;
    if (!CardFolderExists(folder) || !ImagePlatformIdentityOf(folder.c_str(), identity)) {
        return false;
    }
    volume = identity.volume;
    return true;
}

bool CardFolderIsMountPoint(const std::string& folder, std::uint64_t) {
    std::wstring wide;
    return Wide(folder, wide) && wide.size() == 3 && wide[1] == L':';
}

bool CardFolderWritable(const std::string& folder) {
    // A write-protected card is told by its volume (card_source_windows.cpp);
    // a folder's read-only attribute means nothing to Windows.
    std::wstring wide;
    return Wide(folder, wide) && _waccess(wide.c_str(), 2) == 0;
}

} // namespace brenvola
