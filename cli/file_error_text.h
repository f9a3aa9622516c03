#pragma once

#include <string>

#include "image/image_error.h"

namespace brenvola {

// Why a file failed, in this program's words: the system's text for its
// error number, or the image layer's own finding ("not a regular file",
// "in use by another program" for a file another program holds without
// sharing it or whose hold another run kept).
std::string FileErrorText(const ImageError& error);

} // namespace brenvola
