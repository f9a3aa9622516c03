/*
 * Answers questions about files and folders with fresh stat and access calls. Nothing is kept
 * between calls, so an answer holds only for the moment it was asked. The volume number given by
 * CardFolderVolume is the one CardFolderIsMountPoint expects to be handed.
 */
#include "cards/card_file.h"

#include <cerrno>
#include <ctime>

#include <sys/stat.h>
#include <unistd.h>

namespace brenvola {

namespace {

std::int64_t Nanoseconds(const timespec& time) {
    // The cast comes before the multiplication, which would overflow where time_t has 32 bits.
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace

ImageError StampCardFile(const std::string& path, CardFileStamp& stamp) {
    // Cleared first, so a failed stat leaves no values of an earlier file behind.
    stamp = CardFileStamp{};
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // Only ENOENT counts as a missing file; other failures, such as EACCES, are returned as
        // errors, also with exists false.
        if (errno == ENOENT) {
            return ImageOk;
        }
        return ImageErrorFromCode(errno);
    }
    stamp.exists = true;
    stamp.regular = S_ISREG(status.st_mode);
    stamp.folder = S_ISDIR(status.st_mode);
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    stamp.modifiedNs = Nanoseconds(status.st_mtim);
    stamp.changedNs = Nanoseconds(status.st_ctim);
    return ImageOk;
}

bool CardFolderExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool CardFolderVolume(const std::string& folder, std::uint64_t& volume) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return false;
    }
    volume = static_cast<std::uint64_t>(status.st_dev);
    return true;
}

bool CardFolderIsMountPoint(const std::string& folder, std::uint64_t volume) {
    struct stat status {};
    struct stat parent {};
    // The root folder is its own parent, so its volume never differs from its parent's; the equal
    // inode numbers tell it instead. The parent is found through "/..", which for a link leads to
    // the parent of the link's target.
    return ::stat(folder.c_str(), &status) == 0 && ::stat((folder + "/..").c_str(), &parent) == 0 &&
           (static_cast<std::uint64_t>(parent.st_dev) != volume || parent.st_ino == status.st_ino);
}

bool CardFolderWritable(const std::string& folder) {
    // access() also answers EROFS for root on a read-only medium.
    return ::access(folder.c_str(), W_OK) == 0;
}

} // namespace brenvola
