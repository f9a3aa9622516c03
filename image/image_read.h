#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "image/image_error.h"

namespace brenvola {

// A read of an image file that changes nothing: no file is created, extended
// or written. For programs that only look at an image (the window's load, by
// contrast, creates a missing image and extends a short one).
//
// Fills image (ImageSize bytes) with the file's first bytes and 0x00 after
// the end of a shorter file, as a load would see them; length receives how
// many bytes the file gave (at most ImageSize). Returns why it failed
// (Missing for a missing file), image then left all 0x00.
ImageError ImageReadFile(const char* path, std::uint8_t* image, std::size_t& length);

// Opens another file that a program reads beside its images (a profile) as
// the images are opened: std::fopen(path, "rb") with a UTF-8 path on every
// system, a regular file only. Null with error on failure.
std::FILE* ImageOpenOtherFile(const char* path, ImageError& error);

} // namespace brenvola
