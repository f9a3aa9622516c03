#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cards/card.h"
#include "image/image_error.h"
#include "profile/image_write.h"

namespace brenvola {

// One write, good or failed, as the record keeps it. Never a secret's value:
// settings holds names only.
struct RecordEntry {
    std::string time;                  // UTC, ISO 8601 ("2027-01-01T18:05:12Z"); empty: now
    std::string label;                 // the volume label; left out when empty
    std::string serial;                // the volume serial number; left out when empty
    std::string imagePath;             // UTF-8
    std::string profileName;           // the profile's file name, without its folder
    std::string profileSha256;         // lower-case hex of the profile file's bytes
    std::string result;                // RecordResultWord
    std::string error;                 // RecordErrorWord; left out when none
    std::size_t firstDifference = 0;   // verify-failed: the first byte read back otherwise
    std::vector<std::string> settings; // the keys of the settings changed
    std::string copy;                  // the copy kept of the image overwritten; left out when none
    std::string copySha256;            // lower-case hex of the copy's bytes, with copy
};

// The profile a series of writes uses, as the record names it.
struct RecordProfile {
    std::string name;   // the profile's file name, without its folder
    std::string sha256; // lower-case hex of the profile file's bytes
};

// The word of a write the series window did not try because the card's
// state was not known (its first read not done, or it did not answer).
extern const char* const RecordNotReadWord; // "not-read"
// The word of a write stopped because the copy of the card's image could
// not be kept.
extern const char* const RecordCopyFailedWord; // "copy-failed"

// The stable words a record uses for a write's outcome ("written",
// "not-taken", "not-an-image", "refused", "not-written", "partly-written",
// "verify-failed", "changed") and for an error's kind ("missing", "in-use",
// "read-only", "no-space", "input-output", "gone", ...).
const char* RecordResultWord(ImageWriteOutcome outcome);
const char* RecordErrorWord(ImageErrorKind kind);

// A record entry for one write's result: result, error, firstDifference and
// the settings whose values differ between result.before and result.after
// (what the write changed or, when it failed, would have changed); the
// caller fills the card's and the profile's fields.
RecordEntry RecordOfWrite(const ImageWriteResult& result);

// The whole entry of one card's write: the card's label, serial and image,
// the profile, and the write's result (RecordOfWrite).
RecordEntry RecordOfCardWrite(const Card& card, const RecordProfile& profile,
                              const ImageWriteResult& result);

// The entry of a write refused because the card's state was not known.
RecordEntry RecordOfUnreadCard(const Card& card, const RecordProfile& profile);

// The current time, UTC, ISO 8601 to the second.
std::string RecordTimeNow();

// The entry as one JSON object on one line, with its newline.
std::string RecordLine(const RecordEntry& entry);

// Appends entry's line to the record file at path (UTF-8), durably: opened
// for appending (made, with its folder's last level, when missing), one
// write, flushed to the storage, closed. The error says why it failed; a
// failed append leaves the rest of the file as it was.
ImageError AppendRecord(const std::string& path, const RecordEntry& entry);

} // namespace brenvola
