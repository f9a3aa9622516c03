#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device_memory_map.h"

// A configuration image as the file holds it, crafted or read byte by byte.
using ImageBytes = std::vector<std::uint8_t>;

ImageBytes ErasedImage();
ImageBytes ZeroImage();

// Bytes as given, no terminating zero added.
void PutBytes(ImageBytes& image, unsigned address, const std::string& bytes);
// The text followed by its zero byte.
void PutText(ImageBytes& image, unsigned address, const std::string& text);
void PutWord(ImageBytes& image, unsigned address, std::uint16_t value);

// BRENVOLA.E2P in the current working directory.
void WriteImageFile(const ImageBytes& image);
ImageBytes ReadImageFile();

// The first byte that differs, for a readable failure message.
std::string FirstDifference(const ImageBytes& expected, const ImageBytes& actual);
