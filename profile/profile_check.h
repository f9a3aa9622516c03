#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/image_layout.h"
#include "image/server_checks.h"
#include "profile/given_value.h"
#include "profile/profile_file.h"
#include "profile/profile_parse.h"
#include "profile/value_rules.h"

namespace brenvola {

// One setting to change: as given, and as the window's field keeps it.
struct SettingChange {
    SettingId id = SettingId::Serv0;
    std::string key; // as spelled
    GivenValue given;
    SettingValue taken;
    std::size_t line = 0; // in the profile; 0 when not given by one
};

// Why a profile was refused, whichever step refused it.
enum class ProfileRefusalKind {
    File,  // its file: file tells why (not a file nor a pipe, too large, unreadable)
    Text,  // not a profile: parse tells why
    Value, // a setting's value: assignment and value tell which and why
};

struct ProfileRefusal {
    ProfileRefusalKind kind = ProfileRefusalKind::Text;
    ProfileFile file;             // File (its text is empty)
    ProfileError parse;           // Text
    ProfileAssignment assignment; // Value
    ValueRefusal value{};         // Value
};

struct CheckedProfile {
    bool ok = false;
    std::vector<SettingChange> changes; // ok: in the profile's order
    std::optional<ProfileRefusal> refusal;
};

// A profile's text parsed and every value taken as the window's fields take
// them; the first problem refuses the whole profile.
CheckedProfile CheckProfileText(std::string_view text);

// The same for a profile's file (ReadProfileFile), or standard input for "-".
CheckedProfile CheckProfileFile(const std::string& path);

// The values a profile sets, as the window would hold them (the rest from
// the image's decoded values): what a write would store.
SettingValues WithChanges(SettingValues values, const std::vector<SettingChange>& changes);

// The save's problems that a write of these changes meets on every card,
// whatever the card holds (a server the profile leaves without its address,
// say): such a profile can never be written.
std::vector<ServerProblem> ProblemsOnEveryCard(const std::vector<SettingChange>& changes);

} // namespace brenvola
