/*
 * Writes and reads whole files as raw bytes, with the image helpers passing one fixed name in the
 * current folder to the general ones.
 */
#include "image_file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace brenvola {

namespace fs = std::filesystem;

namespace {
const char* const ImagePath = "BRENVOLA.E2P";
}

void WriteFileBytes(const std::string& name, const ImageBytes& bytes) {
    std::ofstream out(fs::u8path(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << name;
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
ImageBytes ReadFileBytes(const std::string& name) {
    std::ifstream in(fs::u8path(name), std::ios::binary);
    return ImageBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The link itself is examined, so one whose target is missing still counts as existing.
bool FileExists(const std::string& name) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(fs::u8path(name), ignored));
}

void WriteImageFile(const ImageBytes& image) {
    WriteFileBytes(ImagePath, image);
}

ImageBytes ReadImageFile() {
    return ReadFileBytes(ImagePath);
}

} // namespace brenvola
