#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brenvola {

// A configuration image, or any file, as it holds its bytes.
using ImageBytes = std::vector<std::uint8_t>;

// Plain files in the current folder; names are UTF-8.
void WriteFileBytes(const std::string& name, const ImageBytes& bytes);
ImageBytes ReadFileBytes(const std::string& name);
bool FileExists(const std::string& name);

// BRENVOLA.E2P in the current working directory.
void WriteImageFile(const ImageBytes& image);
ImageBytes ReadImageFile();

} // namespace brenvola
