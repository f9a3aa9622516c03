#pragma once

#include <string>

#include "image/image_error.h"

namespace brenvola {

// Appends line to the file at path (UTF-8) durably: opened for appending
// (made when missing, and its folder's last level with it), written in one
// write, flushed to the storage, closed. Only a regular file is written: a
// FIFO or a device named as the record is refused without waiting. A write
// that fails part-way is cut off again, so the file keeps whole lines.
ImageError AppendLineDurably(const std::string& path, const std::string& line);

} // namespace brenvola
