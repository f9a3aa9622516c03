#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/image_error.h"
#include "image/image_format.h"
#include "image/image_hold.h"
#include "image/server_checks.h"
#include "profile/profile_check.h"
#include "profile/rewrite_report.h"

namespace brenvola {

// What a write must find under its hold before it writes anything: a write
// that follows what a user was shown writes only over what was shown.
struct ImageExpectation {
    enum class Kind {
        Anything, // whatever the file holds (brenvola-image set)
        Blank,    // no image, an empty file or an erased image: nothing to lose
        Exactly,  // the file's length and bytes as read before
    };
    Kind kind = Kind::Anything;
    std::uint64_t size = 0;          // Exactly: the file's length (0: no image or an empty one)
    std::vector<std::uint8_t> image; // Exactly: its first ImageSize bytes (0x00 after the end)
};

struct ImageWriteOptions {
    bool create = false;          // make a missing image, whole, as the first use does
    bool anySize = false;         // also write a file that is neither empty nor ImageSize bytes
    int waitMs = ImageHoldWaitMs; // for an image another run holds
    bool verify = false;          // read the image back after the save (ReadBackImage)
    ImageExpectation expected;    // what the file must hold, checked under the hold
};

enum class ImageWriteOutcome {
    Written,       // on the storage (and, with verify, read back the same)
    NotTaken,      // the image could not be held: error (Missing, InUse when
                   // another run kept it for the whole wait, Interrupted...)
    NotAnImage,    // neither empty nor ImageSize bytes long (size), without anySize
    Refused,       // the window's save checks failed: problems; nothing written
    NotWritten,    // the save failed and the file is as it was: error
    PartlyWritten, // the save failed part-way and the file could not be put
                   // back: it holds neither image; error
    VerifyFailed,  // saved, but read back otherwise: firstDifference, or error
                   // when the read-back itself failed; readBack holds what was read
    Changed,       // the file did not hold what options.expected says: nothing
                   // written; before holds what it held
};

struct ImageWriteResult {
    ImageWriteOutcome outcome = ImageWriteOutcome::NotTaken;
    ImageError error;
    std::uint64_t size = 0;              // the file's length as found (0 for a new image)
    bool wasNew = false;                 // the image was made by this write
    std::vector<ServerProblem> problems; // Refused
    std::size_t firstDifference = 0;     // VerifyFailed
    // What the file held (its first ImageSize bytes, 0x00 after a shorter
    // file's end) and what was written (Written, VerifyFailed and the
    // failed saves).
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    RewriteReport report; // Written and VerifyFailed: what the rewrite changed besides changes
    // Once the image was held: the file's identity as this write left it
    // (written or not), through the hold, for telling later whether a card
    // still holds what the write left.
    bool identityKnown = false;
    ImageFileIdentity identity;
    std::vector<std::uint8_t> readBack; // VerifyFailed: the bytes the check read
};

// Whether a file of size bytes whose first ImageSize bytes are image (0x00
// after a shorter file's end) is what expected asks for.
bool MeetsExpectation(const ImageExpectation& expected, std::uint64_t size,
                      const std::uint8_t* image);

// One image: held against other runs while it is read (HeldImage), changed,
// checked as the window's save checks, written back through the same open
// file and made durable; the same bytes as the window's save of the same
// values. An empty file (and a new one) starts from the erased memory.
ImageWriteResult WriteImageChanges(const std::string& path,
                                   const std::vector<SettingChange>& changes,
                                   const ImageWriteOptions& options);

} // namespace brenvola
