#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/image_error.h"
#include "image/image_format.h"

namespace brenvola {

// How a read-back reached the bytes.
enum class ReadBackWay : int {
    NotRead,
    Direct,         // past the system's cache: O_DIRECT, FILE_FLAG_NO_BUFFERING
    AfterCacheDrop, // after the file's clean pages were dropped from memory
                    // (POSIX, where the file system refuses O_DIRECT)
    Buffered,       // through the cache (Windows, where the volume refuses an
                    // unbuffered read): the medium's own bytes are not known
};

// A save checked by reading the image back from its storage.
struct ReadBack {
    bool same = false; // the file's first ImageSize bytes are expected's
    ImageError error;  // the read itself failed (same is false)
    // !same, no error: the first byte that differs, or the file's length
    // when it ends before the image does.
    std::size_t firstDifference = 0;
    // What was read back, as many bytes as the file gave (at most ImageSize):
    // what the card holds, when the check failed.
    std::vector<std::uint8_t> bytes;
    ReadBackWay way = ReadBackWay::NotRead; // how the read was made, when it was
};

// Reads path's first ImageSize bytes afresh through a handle of its own,
// past what the system keeps of the file in memory where it can (the bytes
// come from the medium), and compares them with expected (ImageSize bytes).
ReadBack ReadBackImage(const char* path, const std::uint8_t* expected);

} // namespace brenvola
