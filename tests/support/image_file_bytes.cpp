#include "image_file_bytes.h"

#include <fstream>
#include <iterator>

namespace {
const char* const ImagePath = "BRENVOLA.E2P";
}

void WriteImageFile(const ImageBytes& image) {
    std::ofstream out(ImagePath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
}

ImageBytes ReadImageFile() {
    std::ifstream in(ImagePath, std::ios::binary);
    return ImageBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
