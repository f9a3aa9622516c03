#pragma once

#include <cstddef>
#include <string>

#include "image/image_error.h"

namespace brenvola {

// The largest profile read: a whole profile is under 1 KiB, so that a device
// or an endless pipe given by mistake is refused before it fills memory.
constexpr std::size_t ProfileSizeLimit = 1024 * 1024;

enum class ProfileFileOutcome {
    Read,
    NotFileNorPipe, // a device, a serial line, a socket: nothing read
    TooLarge,       // over ProfileSizeLimit: refused unread beyond the limit
    Failed,         // error tells why (Missing, Folder, Permission, InputOutput...)
};

struct ProfileFile {
    ProfileFileOutcome outcome = ProfileFileOutcome::Failed;
    ImageError error; // Failed
    std::string text; // Read: the file's bytes
};

// Reads a profile's file (a UTF-8 path): a regular file as an image is
// opened, or a pipe (a shell's <(command), /dev/stdin), whose open waits for
// its writer as a shell user expects. "-" is no special name here
// (ReadProfileStandardInput reads standard input; CheckProfileFile takes "-"
// for it).
ProfileFile ReadProfileFile(const std::string& path);

// The same from standard input, which is left open.
ProfileFile ReadProfileStandardInput();

} // namespace brenvola
