// A file system that lies about what it kept, for the read-back's tests: a
// pass-through of a backing folder whose writes reach the system's cache as
// written, while its medium (the backing file) gets the byte at LieOffset
// inverted. The kernel keeps the cache across opens, so a read through the
// cache says the write is there and only a read that reaches the file system
// itself sees what the medium holds.
//
//   lying_file_system BACKING MOUNTPOINT [refuse-direct | refuse-direct-reads]
//
// Runs in the foreground, one thread, until unmounted. With refuse-direct,
// an open with O_DIRECT fails with EINVAL, as on a file system without it;
// with refuse-direct-reads the open succeeds and each read made with
// O_DIRECT fails so, as on a device whose block is larger than the read.

#define FUSE_USE_VERSION 31

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fuse.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Where the medium differs from what was written; the tests know it too.
enum { LieOffset = 1000 };

namespace {

std::string backing;
bool refuseDirect = false;
bool refuseDirectReads = false;

std::string BackingPath(const char* path) {
    return backing + path;
}

void* Init(struct fuse_conn_info* connection, struct fuse_config* config) {
    // The cache outlives an open and a change of the file's times.
    connection->want &= ~FUSE_CAP_AUTO_INVAL_DATA;
    config->kernel_cache = 1;
    config->attr_timeout = 3600;
    config->entry_timeout = 3600;
    config->use_ino = 1;
    return nullptr;
}

int GetAttr(const char* path, struct stat* info, struct fuse_file_info* file) {
    (void)file;
    return ::lstat(BackingPath(path).c_str(), info) == 0 ? 0 : -errno;
}

int Open(const char* path, struct fuse_file_info* file) {
    if (refuseDirect && (file->flags & O_DIRECT)) {
        return -EINVAL;
    }
    const int fd = ::open(BackingPath(path).c_str(),
                          file->flags & ~(O_DIRECT | O_NONBLOCK | O_CREAT | O_EXCL | O_TRUNC));
    if (fd < 0) {
        return -errno;
    }
    file->fh = static_cast<std::uint64_t>(fd);
    file->keep_cache = 1;
    return 0;
}

int Read(const char* path, char* buffer, size_t size, off_t offset, struct fuse_file_info* file) {
    (void)path;
    if (refuseDirectReads && (file->flags & O_DIRECT)) {
        return -EINVAL; // the flags of the read, not of the open
    }
    const ssize_t n = ::pread(static_cast<int>(file->fh), buffer, size, offset);
    return n < 0 ? -errno : static_cast<int>(n);
}

int Write(const char* path, const char* buffer, size_t size, off_t offset,
          struct fuse_file_info* file) {
    (void)path;
    std::vector<char> kept(buffer, buffer + size);
    if (offset <= LieOffset && LieOffset < offset + static_cast<off_t>(size)) {
        char& lie = kept[static_cast<std::size_t>(LieOffset - offset)];
        lie = static_cast<char>(~lie);
    }
    const ssize_t n = ::pwrite(static_cast<int>(file->fh), kept.data(), size, offset);
    return n < 0 ? -errno : static_cast<int>(n);
}

int Fsync(const char* path, int dataOnly, struct fuse_file_info* file) {
    (void)path;
    const int fd = static_cast<int>(file->fh);
    const int result = dataOnly ? ::fdatasync(fd) : ::fsync(fd);
    return result == 0 ? 0 : -errno;
}

int Release(const char* path, struct fuse_file_info* file) {
    (void)path;
    ::close(static_cast<int>(file->fh));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[3] : "";
    if (argc < 3 || argc > 4 ||
        (argc == 4 && mode != "refuse-direct" && mode != "refuse-direct-reads")) {
        std::fprintf(stderr, "usage: %s BACKING MOUNTPOINT [refuse-direct | refuse-direct-reads]\n",
                     argv[0]);
        return 2;
    }
    backing = argv[1];
    refuseDirect = mode == "refuse-direct";
    refuseDirectReads = mode == "refuse-direct-reads";
    fuse_operations operations{};
    operations.getattr = GetAttr;
    operations.open = Open;
    operations.read = Read;
    operations.write = Write;
    operations.fsync = Fsync;
    operations.release = Release;
    operations.init = Init;
    // In the foreground, one thread.
    std::string options[] = {argv[0], "-f", "-s", argv[2]};
    char* fuseArguments[] = {options[0].data(), options[1].data(), options[2].data(),
                             options[3].data(), nullptr};
    return fuse_main(4, fuseArguments, &operations, nullptr);
}
