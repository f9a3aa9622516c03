#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "image/image_error.h"
#include "image/image_identity.h"

namespace brenvola {

// What the image layer needs from the operating system. Paths are UTF-8 on
// every system. Streams open shared: no open here excludes another open of
// the same file. A failure comes back as an ImageError, never through errno.

// The platform file also defines ImageFileName (image_file.h), written the
// system's way.

// The characters that end a folder's part in a path: "/" on POSIX, "/" and "\" on
// Windows.
extern const char* const ImagePathSeparators;

// std::fopen with a UTF-8 path and one of the modes "rb", "rb+", "wb", for
// a regular file only: anything else (a FIFO, a device, a serial line) is
// refused without waiting and without a byte read or written, as
// NotRegularFile (Folder for a folder). A symbolic link opens its target.
// Null with error on failure.
std::FILE* ImagePlatformOpen(const char* path, const char* mode, ImageError& error);

// Creates path for writing and opens it as with "wb", but only when nothing
// exists under that name yet (Exists otherwise): an existing file is never
// emptied. Null with error on failure.
std::FILE* ImagePlatformCreateNew(const char* path, ImageError& error);

// Makes what was written to stream durable on its storage. Storage that has
// no way to synchronise at all is no failure.
ImageError ImagePlatformSync(std::FILE* stream);

// Makes the entry of a file just created in the folder of path durable, so
// that the new file survives a card pulled right after.
ImageError ImagePlatformSyncFolderOf(const char* path);

// The error of a stream's read, write, flush or close that has just failed:
// on Windows InUse when another program holds the file without sharing it
// or has locked the bytes asked for, which the C runtime reports as EACCES.
ImageError ImagePlatformStreamFailure();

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
// gives LinkTargetMissing. NoHoldHandle with error on failure.
ImageHoldHandle ImagePlatformOpenHold(const char* path, bool& writable, ImageError& writeError,
                                      ImageError& error);

// Creates path exclusively (Exists when anything has the name; mode 0600
// less the umask on POSIX) and opens it for reading and writing: a new
// image's file, written whole before it takes the image's name. A missing
// folder gives FolderMissing. NoHoldHandle with error on failure.
ImageHoldHandle ImagePlatformCreateHeld(const char* path, ImageError& error);

enum class ImageLockTry {
    Taken,
    HeldElsewhere, // another handle has it: try again later
    NotSupported,  // the file system has no locks at all
    Failed,        // error tells why
};

// One try, without waiting, of the exclusive lock of handle's file.
ImageLockTry ImagePlatformTryLock(ImageHoldHandle handle, ImageError& error);

// Whether path still names the file that handle has open (it was not
// removed or replaced since), and that file's length.
ImageError ImagePlatformHeldFile(const char* path, ImageHoldHandle handle, bool& stillNamed,
                                 std::uint64_t& size);

// The identity of the file or folder path names now, as
// ImagePlatformHeldIdentity gives it for an open file; false when it cannot
// be looked at. Opened for no access on Windows, which no sharing refuses.
bool ImagePlatformIdentityOf(const char* path, ImageFileIdentity& identity);

// The identity of handle's file as it is now (after a save: as written), the
// same as StampCardFile gives for its path.
ImageError ImagePlatformHeldIdentity(ImageHoldHandle handle, ImageFileIdentity& identity);

// Reads up to count bytes from the start of handle's file: the number read,
// less at its end, or -1 with error.
long ImagePlatformReadHeld(ImageHoldHandle handle, std::uint8_t* buffer, std::size_t count,
                           ImageError& error);

// Writes count bytes at the start of handle's file; written receives how
// many reached the file, all of them or fewer on failure.
ImageError ImagePlatformWriteHeld(ImageHoldHandle handle, const std::uint8_t* buffer,
                                  std::size_t count, std::size_t& written);

// Makes what was written through handle durable on its storage; storage
// that has no way to synchronise at all is no failure.
ImageError ImagePlatformSyncHeld(ImageHoldHandle handle);

// Cuts or extends handle's file to length bytes.
ImageError ImagePlatformResizeHeld(ImageHoldHandle handle, std::uint64_t length);

// Whether a file of length bytes may be written at all: TooLarge under a
// file size limit below it (ulimit -f), which would stop a write part-way.
ImageError ImagePlatformMayWriteLength(std::uint64_t length);

// Gives the file that handle holds, made by ImagePlatformCreateHeld under
// tempPath, the name path, only while nothing has that name: Exists when
// something has, and nothing is replaced. Where the file system can give a
// name only by a plain exclusive create, NotSupported. The handle stays open
// on the file.
ImageError ImagePlatformNameNew(const char* tempPath, const char* path, ImageHoldHandle handle);

// How a read-back reached the bytes (image_read_back.h).
enum class ReadBackWay : int;

// Reads path's first count bytes afresh for a check of what its storage
// holds: past the system's copy of the file in memory where the system
// allows it, way saying how. The number read, or -1 with error.
long ImagePlatformReadBack(const char* path, std::uint8_t* buffer, std::size_t count,
                           ReadBackWay& way, ImageError& error);

// Releases the lock, if taken, and closes handle.
void ImagePlatformCloseHold(ImageHoldHandle handle);

// Removes the file that handle holds under path, only when path still names
// that very file, and closes handle: a file put under the name meanwhile by
// someone else stays.
void ImagePlatformRemoveHeld(const char* path, ImageHoldHandle handle);

void ImagePlatformSleepMs(int milliseconds);

} // namespace brenvola
