#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/image_error.h"

namespace brenvola {

// Appends line to the file at path (UTF-8) durably: opened for appending
// (made when missing, and its folder's last level with it), written in one
// write, flushed to the storage, closed. Only a regular file is written: a
// FIFO or a device named as the record is refused without waiting. A write
// that fails part-way is cut off again, so the file keeps whole lines.
ImageError AppendLineDurably(const std::string& path, const std::string& line);

// Writes bytes as a new file at path (UTF-8), for its owner only where the
// system has such permissions (POSIX: 0600 in a folder made 0700; Windows:
// the folder's), durably: made only when nothing has the name (Exists
// otherwise), written whole, flushed to the storage. The folder's last level
// is made when missing. A failed write removes what it made.
ImageError WriteNewFileDurably(const std::string& path, const std::uint8_t* bytes,
                               std::size_t count);

} // namespace brenvola
