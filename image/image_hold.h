#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brenvola {

// How long brenvola-image set waits for an image that another run holds.
constexpr int ImageHoldWaitMs = 10000;

// An image held for a read-modify-write: opened, locked against every other
// holder of the same file, and read. The lock is advisory: it keeps holders
// apart (runs of brenvola-image set), not a program that does not ask for it
// (the window's save). It covers a byte far beyond any image, so that on
// Windows, where a lock binds the bytes it covers, the writes of the image
// through another handle pass.
class HeldImage {
public:
    HeldImage() = default;
    ~HeldImage();
    HeldImage(const HeldImage&) = delete;
    HeldImage& operator=(const HeldImage&) = delete;

    // Opens path (UTF-8), waits up to waitMs for its lock and reads the
    // file's first bytes into image (ImageSize bytes, 0x00 after the end of a
    // shorter file); size receives the file's whole length. With create, a
    // missing file is first made, empty, by an exclusive create (on POSIX
    // with mode 0600 less the umask): Created() then tells that this hold
    // made it. Returns true on success; on failure error receives EBUSY when
    // another holder kept the lock for the whole wait, ImageLinkTargetMissing,
    // ImageFolderMissing (a new file only), ImageEmptyName,
    // ImageNotRegularFile or the system's number.
    bool Take(const char* path, bool create, int waitMs, std::uint8_t* image, std::uint64_t& size,
              int& error);

    bool Created() const { return created_; }

    // Removes the file this hold created and releases the hold: on POSIX
    // before the lock is released, so that no other holder can have written
    // it; on Windows a file that another run holds (waiting for it) stays,
    // empty, for that run to fill. Does nothing for a file that was there
    // before.
    void RemoveCreated();

    // Releases the lock and closes the file.
    void Release();

private:
    std::intptr_t handle_ = -1;
    std::string path_;
    bool created_ = false;
};

} // namespace brenvola
