#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace brenvola {

// A read of an image file that changes nothing: no file is created, extended
// or written. For programs that only look at an image (the window's load, by
// contrast, creates a missing image and extends a short one).
//
// Fills image (ImageSize bytes) with the file's first bytes and 0x00 after
// the end of a shorter file, as a load would see them; length receives how
// many bytes the file gave (at most ImageSize). Returns true on success; on
// failure error receives the system's error number (ENOENT for a missing
// file) and image is left all 0x00.
bool ImageReadFile(const char* path, std::uint8_t* image, std::size_t& length, int& error);

// Opens another file that a program reads beside its images (a profile) as
// the images are opened: std::fopen(path, "rb") with a UTF-8 path on every
// system, errno set on failure as for an image.
std::FILE* ImageOpenOtherFile(const char* path);

} // namespace brenvola
