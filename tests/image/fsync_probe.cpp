#include "fsync_probe.h"

#include <cerrno>

FsyncProbe TheFsyncProbe;

extern "C" int __real_fsync(int fd);

extern "C" int __wrap_fsync(int fd) {
    ++TheFsyncProbe.calls;
    if (TheFsyncProbe.failWith != 0) {
        errno = TheFsyncProbe.failWith;
        return -1;
    }
    return __real_fsync(fd);
}
