#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "image/image_layout.h"
#include "image/image_rewrite.h"
#include "profile/profile_check.h"

namespace brenvola {

// What one rewrite of an image changed besides the settings asked for.
enum class RewriteNoteKind {
    StoredAs, // an asked value the field keeps otherwise: given, kept (a port
              // capped at 65535, an empty keep-alive that took its default)
    Dropped,  // drop: what the image held that the rewrite did not keep;
              // now: the setting's value after the write as shown (empty for
              // a secret, for free bytes and for a short file's extension)
};

struct RewriteNote {
    RewriteNoteKind kind = RewriteNoteKind::Dropped;
    SettingId id = SettingId::Serv0;
    std::string given;  // StoredAs: as given (UTF-8; "true"/"false" for a boolean)
    std::string kept;   // StoredAs: as stored, shown
    RewriteDrop drop{}; // Dropped
    std::string now;    // Dropped
};

struct RewriteReport {
    // In order: the asked values stored otherwise, then the drops by address.
    // Empty for an empty or new file, which had nothing to lose.
    std::vector<RewriteNote> besidesAsked;
    // Each DNS server asked for that is not a dotted IPv4 address (the
    // device cannot use it): its text in UTF-8.
    std::vector<std::string> dnsNotDotted;
};

// before: the file's first length bytes as loaded; after: the image written.
RewriteReport ReportRewrite(const std::uint8_t* before, std::size_t length,
                            const std::uint8_t* after, const std::vector<SettingChange>& asked);

} // namespace brenvola
