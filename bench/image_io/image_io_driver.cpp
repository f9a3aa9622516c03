// Loads or saves BRENVOLA.E2P in the current folder once, so that the system
// calls of one transfer can be counted from outside (see syscalls.sh).
//   brenvola_image_io load   LoadImage of the existing image
//   brenvola_image_io save   SaveImage of a test pattern

#include "image/image_file.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace brenvola;

int main(int argc, char** argv) {
    if (argc != 2 || (std::strcmp(argv[1], "load") != 0 && std::strcmp(argv[1], "save") != 0)) {
        std::fprintf(stderr, "usage: %s load|save\n", argv[0]);
        return 2;
    }
    ImageSetup({[](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); },
                [] { std::fprintf(stderr, "close requested\n"); }});

    bool ok = false;
    if (std::strcmp(argv[1], "load") == 0) {
        ok = LoadImage();
    } else {
        for (std::size_t i = 0; i < ImageSize; ++i) {
            ConfigImage[i] = static_cast<std::uint8_t>(i * 7);
        }
        ok = SaveImage();
    }
    return ok ? 0 : 1;
}
