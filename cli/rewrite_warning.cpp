/*
 * Words the report of a rewrite as warning lines. RewriteWarnings joins the NoteText of each
 * unasked change into a single line, then adds one line per DNS entry listed in the report. An
 * empty report gives no lines, and set then prints no warning.
 */
#include "cli/rewrite_warning.h"

#include "cli/image_view.h"
#include "cli/terminal_text.h"
#include "image/image_format.h"
#include "image/setting_rules.h"

namespace brenvola {

namespace {

std::string NoteText(const RewriteNote& note, std::size_t length) {
    // Looked up for every note, even those about free bytes or a short file that do not show it,
    // so note.id must always be a valid setting.
    const std::string name = LayoutOf(note.id).name;
    if (note.kind == RewriteNoteKind::StoredAs) {
        return name + ": " + Echoed(note.given.empty() ? "(empty)" : note.given) + " stored as " +
               Echoed(note.kept);
    }
    const RewriteDrop& drop = note.drop;
    // Chosen before the switch, so each case that tells the new value gets the hidden form for a
    // secret.
    const std::string now =
        IsSecret(drop.id) ? std::string(HiddenValue) : "\"" + Echoed(note.now) + "\"";
    switch (drop.kind) {
    case RewriteDropKind::Replaced:
        return name + ": " + DescribeReplacement(drop.replaced, false) + "; now " + now;
    case RewriteDropKind::AfterText:
        return name + ": the bytes after its text erased";
    case RewriteDropKind::DefaultDns:
        return name + ": empty; now the default " + now;
    case RewriteDropKind::Rewritten:
        return name + ": rewritten; now " + now;
    case RewriteDropKind::FreeBytes:
        return "bytes " + std::to_string(drop.range.first) + " to " +
               std::to_string(drop.range.last) + " (no setting) erased";
    case RewriteDropKind::ExtendedShort:
        return "the " + std::to_string(length) + "-byte file written out as a whole image of " +
               std::to_string(ImageSize) + " bytes";
    }
    return {};
}

} // namespace

std::vector<std::string> RewriteWarnings(const RewriteReport& report, std::size_t length) {
    std::vector<std::string> warnings;
    std::string changed;
    for (const RewriteNote& note : report.besidesAsked) {
        // Two notes A and B become "A; B"; the separator is left out while the text is still
        // empty.
        changed += (changed.empty() ? "" : "; ") + NoteText(note, length);
    }
    if (!changed.empty()) {
        warnings.push_back("besides what was asked, the save changed " + changed);
    }
    for (const std::string& dns : report.dnsNotDotted) {
        warnings.push_back(std::string(LayoutOf(SettingId::Dns).name) + ": \"" + Echoed(dns) +
                           "\" is not a dotted IPv4 address");
    }
    return warnings;
}

} // namespace brenvola
