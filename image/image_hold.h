#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/image_error.h"
#include "image/image_format.h"
#include "image/image_identity.h"

namespace brenvola {

// How long brenvola-image set waits for an image that another run holds.
constexpr int ImageHoldWaitMs = 10000;

// How a save through a hold ended, and why when it did not succeed.
enum class HeldSaveResult {
    Saved,         // the image is on the storage
    NotWritten,    // the file is as it was; a new image has no file at all
    PartlyWritten, // the file holds neither the old image nor the new one
    NameTaken,     // a new image: something took its name meanwhile; nothing
                   // was written: take the hold again and rewrite what is there
};
struct HeldSave {
    HeldSaveResult result;
    ImageError error;
};

// An image held for a read-modify-write: opened, locked against every other
// holder of the same file, read, and written back through the same open
// file, so that what is written is the file that was read, whatever its name
// names by then. The lock is advisory: it keeps holders apart (runs of
// brenvola-image set), not a program that does not ask for it (the window's
// save). It covers a byte far beyond any image, so that on Windows, where a
// lock binds the bytes it covers, the writes of the image through another
// handle pass.
class HeldImage {
public:
    HeldImage() = default;
    ~HeldImage();
    HeldImage(const HeldImage&) = delete;
    HeldImage& operator=(const HeldImage&) = delete;

    // Opens path (UTF-8), waits up to waitMs for its lock and reads the
    // file's first bytes into image (ImageSize bytes, 0x00 after the end of a
    // shorter file); size receives the file's whole length. With create, a
    // missing file is not made yet: IsNew() then tells that Save will make
    // it, whole, under a temporary name in the same folder first (on POSIX
    // with mode 0600 less the umask), so that no empty or partial image is
    // ever seen under its name. Returns why it failed: InUse when another
    // holder kept the lock for the whole wait, Interrupted when an
    // interruption came during the wait (common/interruption.h),
    // LinkTargetMissing, FolderMissing (a new file only), EmptyName,
    // NotRegularFile or the system's error.
    ImageError Take(const char* path, bool create, int waitMs, std::uint8_t* image,
                    std::uint64_t& size);

    bool IsNew() const { return isNew_; }

    // Writes image (ImageSize bytes) over the held file's first bytes and
    // makes it durable; a shorter file grows to ImageSize, a longer one keeps
    // the rest. A file size limit below ImageSize refuses the write before
    // anything is written. When a write or sync fails part-way, what the
    // file held is written back (and synced, as far as the storage still
    // syncs): NotWritten when the bytes went back, PartlyWritten when not. A new image takes its
    // name only once it is whole and only while nothing has that name (NameTaken otherwise); a new
    // image that fails is removed, by its identity, never a file of the same name.
    HeldSave Save(const std::uint8_t* image);

    // The held file's identity as it is now: after a save, the image as
    // written, for telling later whether the file is still that one.
    ImageError Identity(ImageFileIdentity& identity) const;

    // Releases the lock and closes the file; a new image not saved is removed.
    void Release();

private:
    std::intptr_t handle_ = -1;
    std::string path_;
    std::string tempPath_; // a new image's file until it takes its name
    bool isNew_ = false;
    bool writable_ = false;
    ImageError writeError_;
    bool savedKnown_ = false; // a new image's identity, taken before its handle closed
    ImageFileIdentity saved_;
    // What the file held, to be written back when a save fails part-way.
    std::uint64_t size_ = 0;
    std::uint8_t original_[ImageSize] = {};

    HeldSave SaveNew(const std::uint8_t* image);
    HeldSave PutBack(ImageError error, std::size_t written);
};

} // namespace brenvola
