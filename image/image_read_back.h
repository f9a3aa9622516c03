#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/image_error.h"
#include "image/image_format.h"

namespace brenvola {

// A save checked by reading the image back from its storage.
struct ReadBack {
    bool same = false; // the file's first ImageSize bytes are expected's
    ImageError error;  // the read itself failed (same is false)
    // !same, no error: the first byte that differs, or the file's length
    // when it ends before the image does.
    std::size_t firstDifference = 0;
    // What was read back, as many bytes as the file gave (at most ImageSize):
    // what the card holds when the check failed.
    std::vector<std::uint8_t> bytes;
};

// Reads path's first ImageSize bytes afresh, past what the system keeps of
// the file in memory where it can (the bytes come from the medium), and
// compares them with expected (ImageSize bytes).
ReadBack ReadBackImage(const char* path, const std::uint8_t* expected);

} // namespace brenvola
