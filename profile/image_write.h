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

struct ImageWriteOptions {
    bool create = false;          // make a missing image, whole, as the first use does
    bool anySize = false;         // also write a file that is neither empty nor ImageSize bytes
    int waitMs = ImageHoldWaitMs; // for an image another run holds
    bool verify = false;          // read the image back after the save (ReadBackImage)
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
                   // when the read-back itself failed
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
};

// One image: held against other runs while it is read (HeldImage), changed,
// checked as the window's save checks, written back through the same open
// file and made durable; the same bytes as the window's save of the same
// values. An empty file (and a new one) starts from the erased memory.
ImageWriteResult WriteImageChanges(const std::string& path,
                                   const std::vector<SettingChange>& changes,
                                   const ImageWriteOptions& options);

} // namespace brenvola
