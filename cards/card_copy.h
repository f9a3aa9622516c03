#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cards/card.h"
#include "image/image_error.h"

namespace brenvola {

// The copy of a card's image kept before the image is overwritten, so that
// nothing another customer had is lost: an image file like any other.
struct KeptCopy {
    ImageError error; // why it could not be kept: the write must not go on
    std::string path; // UTF-8, when kept
};

// The copy's file name: the time (UTC, "2027-01-03T15-04-05Z"), the volume
// label and serial number when the card has them, ".E2P"; every character a
// file name cannot hold on either system becomes "_".
std::string CardCopyName(const std::string& timeUtc, const Card& card);

// Writes image (the file's bytes as the card holds them) into folder (UTF-8;
// made, owner-only, when missing) under CardCopyName, or that name with
// "-2", "-3"... when taken.
KeptCopy KeepCardCopy(const std::string& folder, const std::string& timeUtc, const Card& card,
                      const std::vector<std::uint8_t>& image);

} // namespace brenvola
