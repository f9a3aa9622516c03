#pragma once

#include <cstdio>
#include <string>

namespace brenvola {

// What the image layer needs from the operating system. Paths are UTF-8 on
// every system. Streams open shared: no open here excludes another open of
// the same file.

// The platform file also defines ImageFileName (image_file.h), written the
// system's way.

// std::fopen with a UTF-8 path and one of the modes "rb", "rb+", "wb", for
// a regular file only: anything else (a FIFO, a device, a serial line) is
// refused without waiting and without a byte read or written, with errno
// ImageNotRegularFile (EISDIR for a folder). A symbolic link opens its target.
std::FILE* ImagePlatformOpen(const char* path, const char* mode);

// Creates path for writing and opens it as with "wb", but only when nothing
// exists under that name yet: an existing file is never emptied.
std::FILE* ImagePlatformCreateNew(const char* path);

// Makes what was written to stream durable on its storage. True on failure;
// storage that has no way to synchronise at all is no failure.
bool ImagePlatformSync(std::FILE* stream);

// Makes the entry of a file just created in the folder of path durable, so
// that the new file survives a card pulled right after. True on failure.
bool ImagePlatformSyncFolderOf(const char* path);

// errno for an open, read or write that has just failed: on Windows EBUSY
// when another program holds the file without sharing it or has locked the
// bytes asked for, which the C runtime reports as EACCES.
int ImagePlatformFailure();

// The system's text for an error number; on Windows "in use by another
// program" for the EBUSY that ImagePlatformFailure gives.
std::string ImagePlatformErrorText(int error);

// True when path names no file yet, or a regular file of 0 bytes.
bool ImagePlatformIsMissingOrEmpty(const char* path);

} // namespace brenvola
