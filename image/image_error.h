#pragma once

namespace brenvola {

// Why an operation on a file failed, as data: each program words it in its
// own language. The kind is what a user can act on; code is the system's
// error number behind it (errno; on Windows the C runtime's number for the
// system's error), 0 for the kinds the image layer finds itself.
enum class ImageErrorKind {
    None,
    Missing,           // no file of that name
    NotRegularFile,    // a FIFO, a device, a serial line
    Folder,            // the name is a folder
    LinkTargetMissing, // a link whose target is missing (a card not inserted)
    FolderMissing,     // a new file in a folder that does not exist
    EmptyName,         // an empty path (an unset variable in a script)
    InUse,             // another program holds it without sharing, or another run's hold
    Permission,        // the user may not open or change it
    ReadOnly,          // a read-only file system or medium
    NoSpace,           // the medium (or the user's quota) is full
    TooLarge,          // a file size limit refuses the write
    Interrupted,       // an interruption came while waiting (common/interruption.h)
    InputOutput,       // the medium failed: often a card pulled while in use
    Gone,              // the device or file went away under the open file
    Exists,            // something already has the name
    NotSupported,      // the file system cannot do what was asked
    System,            // any other error of the system (code tells which)
};

struct ImageError {
    ImageErrorKind kind = ImageErrorKind::None;
    int code = 0;

    bool Failed() const { return kind != ImageErrorKind::None; }
};

// The kind of a system error number; 0 gives InputOutput (the system failed
// without saying why).
ImageError ImageErrorFromCode(int code);

// No error.
constexpr ImageError ImageOk{};

} // namespace brenvola
