#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The one in-memory copy of the device's configuration memory and its file.

constexpr std::size_t ImageSize = 2048;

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

// Return true on success.
bool LoadImage();
bool SaveImage();

// The four file messages.
extern const char* const MessageOpenError;
extern const char* const MessageReadError;
extern const char* const MessageWriteError;
extern const char* const MessageCloseError;
