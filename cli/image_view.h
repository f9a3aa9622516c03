#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/image_format.h"
#include "image/image_inspect.h"
#include "image/image_layout.h"
#include "image/setting_shown.h" // ShownSetting

namespace brenvola {

// An image read for looking at it: its file is never changed.
struct ViewedImage {
    std::string path;
    std::uint8_t bytes[ImageSize];
    std::size_t length = 0; // bytes the file gave, at most ImageSize
};

// Reads path; a missing, empty or unreadable file is reported on standard
// error (with the system's reason) and gives false.
bool ReadForViewing(const std::string& path, ViewedImage& image);

// What the image holds and why a load replaces it; the field's bytes of a
// secret setting are told only when secrets is set.
std::string DescribeReplacement(const ReplacedSetting& replaced, bool secrets);

// What a secret setting shows without --secrets.
extern const char* const HiddenValue;

} // namespace brenvola
