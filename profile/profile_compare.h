#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/image_layout.h"
#include "image/server_checks.h"
#include "profile/profile_check.h"

namespace brenvola {

// A setting the profile would change on a card: what the card's image holds
// and what the profile sets, both as the window shows them (UTF-8, a list's
// caption, Mode "on"/"off"). A secret setting tells only that it changes:
// both texts are empty.
struct SettingDifference {
    SettingId id = SettingId::Serv0;
    bool secret = false;
    std::string card;
    std::string profile;
};

struct ProfileComparison {
    // In the window's order of the fields; empty when the card holds every
    // value of the profile.
    std::vector<SettingDifference> differences;
    // Writing the profile would change the file's bytes (a difference above,
    // bytes a rewrite erases or rewrites: see rewrite_report.h, or a file
    // that is not yet a whole image).
    bool bytesChange = false;
    // The window's save checks would refuse the write (bytesChange is then
    // true when any value differs).
    std::vector<ServerProblem> problems;
};

// Compares what image holds (length bytes of a file, at most ImageSize; 0
// for a missing or empty file, which a write starts from the erased memory)
// with what writing changes would store, as a write by WriteImageChanges
// (image_write.h) would: the save's defaults and the erase included.
ProfileComparison CompareWithImage(const std::vector<SettingChange>& changes,
                                   const std::uint8_t* image, std::size_t length);

} // namespace brenvola
