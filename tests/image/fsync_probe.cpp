/*
 * Counts fsync calls, folders apart from files, then fails them with a chosen errno or passes them
 * on.
 */
#include "fsync_probe.h"

#include <cerrno>
#include <sys/stat.h>

FsyncProbe TheFsyncProbe;

extern "C" int __real_fsync(int fd);

extern "C" int __wrap_fsync(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ++TheFsyncProbe.folderCalls;
    } else {
        ++TheFsyncProbe.calls;
    }
    // Counting comes first, so failed calls are counted too.
    if (TheFsyncProbe.failWith != 0) {
        errno = TheFsyncProbe.failWith;
        return -1;
    }
    return __real_fsync(fd);
}
