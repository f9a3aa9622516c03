#pragma once

#include <vector>

#include "cards/card.h"
#include "profile/image_write.h"
#include "profile/profile_check.h"

namespace brenvola {

// What may be done with a card in a state when the profile is to be written
// on it. Whatever the state said, the write itself checks under its hold that
// the card still holds what the state was read from (WriteExpectation).
enum class CardWriteRule {
    Free,    // nothing on it to lose (no image, erased): written without asking,
             // by the automatic mode too, if the hold still finds it blank
    Attempt, // written when asked, without a question, if it still holds exactly
             // what was read: the profile's values already, a file that the
             // write refuses itself (not an image), or a card another program
             // holds (written only if the hold then finds it blank)
    Confirm, // holds values of its own: written only after they were shown and
             // confirmed, and only while it still holds exactly what was shown
    NotRead, // what it holds is not known (first read not done, no answer): never
             // written
    Never,   // no card in the reader: never written
};

CardWriteRule WriteRuleOf(const CardState& state);

// What the write must find under its hold, from what the state was read from.
ImageExpectation WriteExpectation(const CardState& state);

// The secrets (PIN, password) the card holds, not empty, that the profile
// does not set: a write would hand them on to the next customer's device.
std::vector<SettingId> SecretsLeftOn(const CardState& state,
                                     const std::vector<SettingChange>& profile);

// The changes that empty those secrets, to go with the profile's.
std::vector<SettingChange> ClearingChanges(const std::vector<SettingId>& secrets);

} // namespace brenvola
