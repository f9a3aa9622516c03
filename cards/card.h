#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/image_error.h"
#include "image/image_identity.h"
#include "profile/profile_compare.h"

namespace brenvola {

// A card as the list knows it while it is present: a new insertion of the
// same card is a new card with a new id. Ids are never reused by one list.
using CardId = std::uint64_t;

enum class CardOrigin {
    Removable, // a removable volume the system lists (a drive, a mount)
    Folder,    // a folder the user added by hand
};

// What the card's BRENVOLA.E2P holds, or why it cannot be told.
enum class CardStateKind {
    Reading,       // found, its first read not finished yet (within the deadline)
    NoImage,       // no BRENVOLA.E2P, or one of 0 bytes (fileExists tells which)
    Erased,        // ImageSize bytes, every one ErasedByte
    SameAsProfile, // holds every value the profile sets
    Differs,       // holds other values than the profile: differences
    HasValues,     // no profile open: an image that is not erased
    NotAnImage,    // neither 0 nor ImageSize bytes long: size
    ReadOnly,      // the card or the file cannot be written: held tells what it holds
    InUse,         // another program or run holds the image (its lock, or no sharing)
    Unreadable,    // the read failed or outlasted the deadline: error
    NoCard,        // a reader's folder with no card mounted on it: the folder lies on
                   // the computer's own disk (it was seen holding a card before)
};

// Every kind above, in order: what a kind means is looked up over this list
// by the tests, so a kind missing here fails them.
inline constexpr CardStateKind CardStateKinds[] = {
    CardStateKind::Reading,       CardStateKind::NoImage,  CardStateKind::Erased,
    CardStateKind::SameAsProfile, CardStateKind::Differs,  CardStateKind::HasValues,
    CardStateKind::NotAnImage,    CardStateKind::ReadOnly, CardStateKind::InUse,
    CardStateKind::Unreadable,    CardStateKind::NoCard,
};
// A kind put before the last one moves the last one's number: the list
// must then be extended. A kind put after it is caught by the switches over
// every kind (cards/card_write_policy.cpp, series/series_wording.cpp), which
// the build refuses to leave incomplete (-Werror=switch).
static_assert(sizeof CardStateKinds / sizeof CardStateKinds[0] ==
                  static_cast<std::size_t>(CardStateKind::NoCard) + 1,
              "CardStateKinds (cards/card.h) must list every CardStateKind");

struct CardState {
    CardStateKind kind = CardStateKind::Reading;
    // What the card holds (NoImage..NotAnImage, or Reading/Unreadable), the
    // same as kind except for ReadOnly.
    CardStateKind held = CardStateKind::Reading;
    bool fileExists = false; // BRENVOLA.E2P exists (NoImage: an empty file)
    std::uint64_t size = 0;  // the file's length (NotAnImage: the N of "N bytes")
    // Differs: the settings whose values differ, in the window's order, with
    // the card's and the profile's value as the window shows them (a secret
    // only flagged).
    std::vector<SettingDifference> differences;
    bool bytesChange = false; // writing the profile would change the image's bytes
    ImageError error;         // Unreadable, InUse, ReadOnly: why, where the system said
    bool timedOut = false;    // Unreadable because the read outlasted the deadline
    // The first ImageSize bytes as read (0x00 after a shorter file's end)
    // and how many the file gave; empty when nothing was read.
    std::vector<std::uint8_t> image;
    std::size_t length = 0;
    // The image file's identity when it was read (fileExists), for telling
    // whether the card in the slot is still the one a result was about.
    ImageFileIdentity identity;
};

struct Card {
    CardId id = 0;
    CardOrigin origin = CardOrigin::Removable;
    std::string place; // UTF-8: the mount path, the drive ("E:\"), or the folder
    std::string label; // the volume label; empty when none
    std::string
        serial; // the volume serial number ("1A2B-3C4D", the FAT serial), empty when not given
    std::string imagePath; // place's BRENVOLA.E2P
    CardState state;
};

enum class CardChangeKind {
    Added,        // card is the new card
    Removed,      // card is the card as it was last seen
    StateChanged, // card holds the new state
};

struct CardChange {
    CardChangeKind kind;
    Card card;
};

} // namespace brenvola
