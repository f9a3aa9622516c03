#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace brenvola {

// What the image layer needs from the operating system. Paths are UTF-8 on
// every system. Streams open shared: no open here excludes another open of
// the same file.

// The platform file also defines ImageFileName (image_file.h), written the
// system's way.

// The characters that end a folder's part in a path: "/" on POSIX, "/" and "\" on
// Windows.
extern const char* const ImagePathSeparators;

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

// The system's text for an error number.
std::string ImagePlatformErrorText(int error);

// True when path names no file yet, or a regular file of 0 bytes.
bool ImagePlatformIsMissingOrEmpty(const char* path);

// The hold of an image (image_hold.h).

// An open file that can carry an image's lock: a descriptor on POSIX, a
// HANDLE on Windows.
using ImageHoldHandle = std::intptr_t;
constexpr ImageHoldHandle NoHoldHandle = -1;

// Opens path, a regular file only (as ImagePlatformOpen), for reading and
// writing where the file allows it and for reading only where it does not
// (writable false, writeError the reason: a read-only file or medium),
// shared with every other reader and writer. A link whose target is missing
// gives ImageLinkTargetMissing. NoHoldHandle with errno on failure.
ImageHoldHandle ImagePlatformOpenHold(const char* path, bool& writable, int& writeError);

// Creates path exclusively (EEXIST when anything has the name; mode 0600 less
// the umask on POSIX) and opens it for reading and writing: a new image's
// file, written whole before it takes the image's name. A missing folder
// gives ImageFolderMissing. NoHoldHandle with errno on failure.
ImageHoldHandle ImagePlatformCreateHeld(const char* path);

enum class ImageLockTry {
    Taken,
    HeldElsewhere, // another handle has it: try again later
    NotSupported,  // the file system has no locks at all
    Failed,        // errno
};

// One try, without waiting, of the exclusive lock of handle's file.
ImageLockTry ImagePlatformTryLock(ImageHoldHandle handle);

// Whether path still names the file that handle has open (it was not
// removed or replaced since), and that file's length. True on failure.
bool ImagePlatformHeldFile(const char* path, ImageHoldHandle handle, bool& stillNamed,
                           std::uint64_t& size);

// Reads up to count bytes from the start of handle's file: the number read,
// less at its end, or -1 with errno.
long ImagePlatformReadHeld(ImageHoldHandle handle, std::uint8_t* buffer, std::size_t count);

// Writes count bytes at the start of handle's file; written receives how
// many reached the file, all of them or fewer on failure. True on failure,
// with errno.
bool ImagePlatformWriteHeld(ImageHoldHandle handle, const std::uint8_t* buffer, std::size_t count,
                            std::size_t& written);

// Makes what was written through handle durable on its storage. True on
// failure; storage that has no way to synchronise at all is no failure.
bool ImagePlatformSyncHeld(ImageHoldHandle handle);

// Cuts or extends handle's file to length bytes. True on failure.
bool ImagePlatformResizeHeld(ImageHoldHandle handle, std::uint64_t length);

// Whether a file of length bytes may be written at all: false (errno EFBIG)
// under a file size limit below it (ulimit -f), which would stop a write
// part-way.
bool ImagePlatformMayWriteLength(std::uint64_t length);

// Gives the file that handle holds, made by ImagePlatformCreateHeld under
// tempPath, the name path, only while nothing has that name: EEXIST when
// something has, and nothing is replaced. Where the file system can give a
// name only by a plain exclusive create, ENOTSUP. The handle stays open on
// the file. True on failure.
bool ImagePlatformNameNew(const char* tempPath, const char* path, ImageHoldHandle handle);

// Releases the lock, if taken, and closes handle.
void ImagePlatformCloseHold(ImageHoldHandle handle);

// Removes the file that handle holds under path, only when path still names
// that very file, and closes handle: a file put under the name meanwhile by
// someone else stays.
void ImagePlatformRemoveHeld(const char* path, ImageHoldHandle handle);

void ImagePlatformSleepMs(int milliseconds);

} // namespace brenvola
