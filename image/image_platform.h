#pragma once

#include <cstdio>

// What the image layer needs from the operating system. Paths are UTF-8 on
// every system. Streams open shared: no open here excludes another open of
// the same file.

// The platform file also defines ImageFileName (image_file.h), written the
// system's way.

// std::fopen with a UTF-8 path and one of the modes "rb", "rb+", "wb".
std::FILE* ImagePlatformOpen(const char* path, const char* mode);

// Creates path for writing and opens it as with "wb", but only when nothing
// exists under that name yet: an existing file is never emptied.
std::FILE* ImagePlatformCreateNew(const char* path);

// Makes what was written to stream durable on its storage. True on failure;
// storage that has no way to synchronise at all is no failure.
bool ImagePlatformSync(std::FILE* stream);

// errno for an open, read or write that has just failed: on Windows EBUSY
// when another program holds the file without sharing it or has locked the
// bytes asked for, which the C runtime reports as EACCES.
int ImagePlatformFailure();

// True when path names no file yet, or a regular file of 0 bytes.
bool ImagePlatformIsMissingOrEmpty(const char* path);
