// The least a program can do to store one image in each of many files: open,
// one 2048-byte write, fsync when asked, close. brenvola-image set is timed
// against it (bench/cli/measure.py).
//   brenvola_reference_writer [--sync] FILE...
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    bool sync = false;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--sync") == 0) {
        sync = true;
        first = 2;
    }
    unsigned char image[2048];
    std::memset(image, 0xFF, sizeof image);
    int failed = 0;
    for (int i = first; i < argc; ++i) {
        const int fd = ::open(argv[i], O_WRONLY);
        if (fd < 0 || ::write(fd, image, sizeof image) != static_cast<ssize_t>(sizeof image) ||
            (sync && ::fsync(fd) != 0) || ::close(fd) != 0) {
            std::perror(argv[i]);
            failed = 1;
        }
    }
    return failed;
}
