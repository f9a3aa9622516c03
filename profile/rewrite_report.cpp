#include "profile/rewrite_report.h"

#include "common/text8bit_utf8.h"
#include "image/setting_rules.h"
#include "image/setting_shown.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace brenvola {

namespace {

bool WasAsked(SettingId id, const std::vector<SettingChange>& asked) {
    return std::any_of(asked.begin(), asked.end(),
                       [id](const SettingChange& a) { return a.id == id; });
}

// The value as given, in the form the image's value is shown in.
std::string_view GivenText(const GivenValue& given) {
    if (given.kind == GivenValue::Kind::Boolean) {
        return given.boolean ? "true" : "false";
    }
    return given.text;
}

// A port capped at 65535, or an empty or zero keep-alive or relay time that
// took its default: what the field keeps is not what was given. saved holds
// the asked values as the save stores them.
std::optional<RewriteNote> StoredOtherwise(const SettingChange& a, const SettingValues& saved) {
    const SettingEncoding encoding = LayoutOf(a.id).encoding;
    if (IsSecret(a.id) ||
        (encoding != SettingEncoding::Text && encoding != SettingEncoding::Word)) {
        return std::nullopt;
    }
    const std::string_view given = GivenText(a.given);
    const std::string kept = ShownSetting(a.id, saved[a.id]);
    if (given == kept) {
        return std::nullopt;
    }
    if (encoding == SettingEncoding::Word) {
        // "05" and 5 are the same number; only a different number is told.
        const bool digits =
            !given.empty() && given.find_first_not_of("0123456789") == std::string_view::npos;
        if (digits && given.size() <= 9 && std::stoi(std::string(given)) == a.taken.number) {
            return std::nullopt;
        }
    }
    RewriteNote note;
    note.kind = RewriteNoteKind::StoredAs;
    note.id = a.id;
    note.given = std::string(given);
    note.kept = kept;
    return note;
}

bool OfSetting(const RewriteDrop& drop) {
    return drop.kind != RewriteDropKind::FreeBytes && drop.kind != RewriteDropKind::ExtendedShort;
}

} // namespace

RewriteReport ReportRewrite(const std::uint8_t* before, std::size_t length,
                            const std::uint8_t* after, const std::vector<SettingChange>& asked) {
    RewriteReport report;
    // A new or empty file had nothing to lose.
    if (length > 0) {
        // What the save stores: an empty DNS server becomes the default one.
        SettingValues saved;
        for (const SettingChange& a : asked) {
            saved[a.id] = a.taken;
        }
        FillSaveDefaults(saved);
        for (const SettingChange& a : asked) {
            if (std::optional<RewriteNote> note = StoredOtherwise(a, saved)) {
                report.besidesAsked.push_back(std::move(*note));
            }
        }
        std::optional<SettingValues> stored; // decoded for the first value shown
        for (const RewriteDrop& drop : ImageRewriteDrops(before, length, after)) {
            if (OfSetting(drop) && WasAsked(drop.id, asked)) {
                continue;
            }
            RewriteNote note;
            note.kind = RewriteNoteKind::Dropped;
            note.id = drop.id;
            note.drop = drop;
            if (OfSetting(drop) && !IsSecret(drop.id)) {
                if (!stored) {
                    stored = ImageDecodeSettings(after);
                }
                note.now = ShownSetting(drop.id, (*stored)[drop.id]);
            }
            report.besidesAsked.push_back(std::move(note));
        }
    }
    for (const SettingChange& a : asked) {
        // A server by name or a blank: not what the device can dial.
        if (a.id == SettingId::Dns && !a.taken.text.empty() && !IsDottedIpv4(a.taken.text)) {
            report.dnsNotDotted.push_back(Utf8FromImageText(a.taken.text));
        }
    }
    return report;
}

} // namespace brenvola
