#pragma once

#include <cstdint>
#include <string>

#include "device_memory_map.h"
#include "image_file_bytes.h"

namespace brenvola {

// Configuration images crafted byte by byte, at the device's addresses.
ImageBytes FilledImage(std::uint8_t fill);
ImageBytes ErasedImage(); // every byte 0xFF, as the device's erased memory
ImageBytes ZeroImage();

// Bytes as given, no terminating zero added.
void PutBytes(ImageBytes& image, unsigned address, const std::string& bytes);
// The text followed by its zero byte.
void PutText(ImageBytes& image, unsigned address, const std::string& text);
void PutWord(ImageBytes& image, unsigned address, std::uint16_t value);

// The first byte that differs and whose it is, for a readable failure
// message.
std::string FirstDifference(const ImageBytes& expected, const ImageBytes& actual);

} // namespace brenvola
