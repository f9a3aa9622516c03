#pragma once

#include <cstdint>
#include <string>

#include "image_file_bytes.h"

// A configuration image crafted byte by byte. The addresses are the device's, written out here
// rather than taken from the program's own layout table, so that a wrong table shows up as a
// failure.
namespace Address {
constexpr unsigned Serv0 = 0, Serv1 = 41, Serv2 = 82, Serv3 = 123;
constexpr unsigned Port0 = 164, Port1 = 170, Port2 = 176, Port3 = 182;
constexpr unsigned Dns = 188, Pin = 204, User = 225, Senha = 241;
constexpr unsigned Ilive = 257, TempoPgm = 259, Pgm = 261, E1 = 262, E2 = 263;
constexpr unsigned Band = 689, Apn = 690, Mode = 721;
} // namespace Address

ImageBytes ErasedImage();
ImageBytes ZeroImage();

// Bytes as given, no terminating zero added.
void PutBytes(ImageBytes& image, unsigned address, const std::string& bytes);
// The text followed by its zero byte.
void PutText(ImageBytes& image, unsigned address, const std::string& text);
void PutWord(ImageBytes& image, unsigned address, std::uint16_t value);

// The first byte that differs, for a readable failure message.
std::string FirstDifference(const ImageBytes& expected, const ImageBytes& actual);
