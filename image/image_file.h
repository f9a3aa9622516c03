#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "image/image_error.h"
#include "image/image_format.h"

namespace brenvola {

// The one in-memory copy of the device's configuration memory and its file.

// Byte n is byte n of the file and address n of the device's memory.
// Static storage: all 0x00 before the first load.
extern std::uint8_t ConfigImage[ImageSize];

// BRENVOLA.E2P in the process's current working directory.
extern const char* const ImageFileName;

// What the image layer needs from the user interface: a modal plain message
// box (text in UTF-8) and the request to close the main window.
struct ImageUi {
    std::function<void(const std::string& text)> showMessage;
    std::function<void()> requestClose;
};
void ImageSetup(ImageUi ui);

// An open image file: a byte stream that keeps what it reads and writes in
// memory so that per-byte operations do not become per-byte system calls.
struct ImageFile;

// File layer. Every operation returns true on failure.
bool ImageFileEnsureSize(const char* path, unsigned long length);
bool ImageFilePeekByte(const char* path, unsigned long offset, std::uint8_t& out);
bool ImageFileOpen(const char* path, unsigned long length, ImageFile*& out);
bool ImageFileWriteByte(unsigned long offset, std::uint8_t value, ImageFile* file);
bool ImageFileReadByte(unsigned long offset, std::uint8_t& out, ImageFile* file);
bool ImageFileClose(ImageFile* file);

// The same steps telling why they failed (Failed() on failure).
ImageError ImageFileEnsureSizeTelling(const char* path, unsigned long length);
ImageError ImageFilePeekByteTelling(const char* path, unsigned long offset, std::uint8_t& out);
ImageError ImageFileOpenTelling(const char* path, unsigned long length, ImageFile*& out);
// Why the last ImageFileWriteByte or ImageFileReadByte on file failed.
ImageError ImageFileFailure(const ImageFile* file);

// Whether a byte written through file has reached the file yet: from then
// on a failure may leave the file holding part of what was written.
bool ImageFileChanged(const ImageFile* file);
// ImageFileClose, telling why it failed and in changed whether a byte
// reached the file, the bytes that the close itself writes out included.
ImageError ImageFileCloseTelling(ImageFile* file, bool& changed);

// Removes the file path names (a UTF-8 path): for a new file that could not
// be filled.
ImageError ImageFileRemove(const char* path);

// Return true on success.
bool LoadImage();
bool SaveImage();

// Why a load or save failed: the message the window shows and why the
// failing step failed (kind None when the system reported nothing: a file
// that ended before the image did).
struct ImageFailure {
    const char* message;
    ImageError error;
    // A save failed after part of the new image reached the file: the file
    // now holds neither the old image nor the new one.
    bool partlyWritten = false;
};

// LoadImage and SaveImage on any path and buffer of ImageSize bytes, through
// the same steps. A failure is handed to report (may be empty) and nothing
// else: no message box, no close request. Return true on success, as
// LoadImage and SaveImage do.
bool LoadImageFile(const char* path, std::uint8_t* image,
                   const std::function<void(const ImageFailure&)>& report);
bool SaveImageFile(const char* path, const std::uint8_t* image,
                   const std::function<void(const ImageFailure&)>& report);

// The four file messages.
extern const char* const MessageOpenError;
extern const char* const MessageReadError;
extern const char* const MessageWriteError;
extern const char* const MessageCloseError;

} // namespace brenvola
