#pragma once

namespace brenvola {

// Whether the image at path, which has just failed to be read, is there but
// held by another program: opened without sharing (an antivirus scan, a
// backup, a preview) or with its first byte locked. Such a file is not a
// removed card. Always false where the system has no such holds (POSIX).
bool ImageInUseElsewhere(const char* path);

} // namespace brenvola
