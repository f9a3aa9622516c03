#pragma once

#include <cstdint>
#include <vector>

// A configuration image as the file holds it, byte by byte.
using ImageBytes = std::vector<std::uint8_t>;

// BRENVOLA.E2P in the current working directory.
void WriteImageFile(const ImageBytes& image);
ImageBytes ReadImageFile();
