/*
 * Tells in words what one save changed beyond the request. RewriteChangesText first compares each
 * asked value with what its field keeps, then takes the differences ImageRewriteDrops finds
 * between the old and new bytes, leaves out those of asked settings, and joins the pieces into one
 * text. RewriteWarnings puts that text first and then checks the DNS servers asked for. Both
 * buffers are only read, so the caller must copy the loaded bytes before the save alters them.
 */
#include "cli/rewrite_warning.h"

#include "cli/image_view.h"
#include "cli/terminal_text.h"
#include "common/text8bit_utf8.h"
#include "image/image_file.h"
#include "image/image_rewrite.h"
#include "image/setting_rules.h"

#include <algorithm>

namespace brenvola {

namespace {

bool WasAsked(SettingId id, const std::vector<AskedSetting>& asked) {
    return std::any_of(asked.begin(), asked.end(),
                       [id](const AskedSetting& a) { return a.id == id; });
}

// The value as given, in the form the image's value is shown in.
std::string GivenText(const GivenValue& given) {
    return given.kind == GivenValue::Kind::Boolean ? (given.boolean ? "true" : "false")
                                                   : given.text;
}

// A port capped at 65535, or an empty or zero keep-alive or relay time that
// took its default: what the field keeps is not what was given.
std::string AskedChangeText(const AskedSetting& a) {
    const SettingEncoding encoding = LayoutOf(a.id).encoding;
    // Secrets leave here, before their value gets into any text. Flags and lists leave too, as
    // their shown form may differ from the given one without any change: a list given as 0 is
    // shown by its caption.
    if (IsSecret(a.id) ||
        (encoding != SettingEncoding::Text && encoding != SettingEncoding::Word)) {
        return {};
    }
    const std::string given = GivenText(a.given);
    // What the save stores: an empty DNS server becomes the default one.
    SettingValues saved;
    saved[a.id] = a.taken;
    FillSaveDefaults(saved);
    const std::string kept = ShownSetting(a.id, saved[a.id]);
    // A port given as 70000 and kept as 65535 differs here and gives "Port0: 70000 stored as
    // 65535".
    if (given == kept) {
        return {};
    }
    if (encoding == SettingEncoding::Word) {
        // "05" and 5 are the same number; only a different number is told.
        const bool digits =
            !given.empty() && given.find_first_not_of("0123456789") == std::string::npos;
        // At most nine digits, so up to 999999999, fit a 32-bit int and std::stoi cannot throw. A
        // given 0 that took a default parses to 0, differs from the number taken and is told.
        if (digits && given.size() <= 9 && std::stoi(given) == a.taken.number) {
            return {};
        }
    }
    return std::string(LayoutOf(a.id).name) + ": " + Echoed(given.empty() ? "(empty)" : given) +
           " stored as " + Echoed(kept);
}

// The id is looked up before the switch, so it must be a valid setting for every kind, even for
// FreeBytes and ExtendedShort, whose texts do not use it.
std::string DropText(const RewriteDrop& drop, const SettingValues& stored, std::size_t length) {
    const std::string name = LayoutOf(drop.id).name;
    const std::string now = IsSecret(drop.id)
                                ? std::string(HiddenValue)
                                : "\"" + Echoed(ShownSetting(drop.id, stored[drop.id])) + "\"";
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
    // Reached only by a kind without a case above.
    return {};
}

} // namespace

std::string RewriteChangesText(const std::uint8_t* before, std::size_t length,
                               const std::uint8_t* after, const std::vector<AskedSetting>& asked) {
    std::vector<std::string> parts;
    for (const AskedSetting& a : asked) {
        const std::string text = AskedChangeText(a);
        if (!text.empty()) {
            parts.push_back(text);
        }
    }
    // Decoded from the written bytes, so that "now" tells what the image holds after the save.
    const SettingValues stored = ImageDecodeSettings(after);
    for (const RewriteDrop& drop : ImageRewriteDrops(before, length, after)) {
        // These two kinds concern no single setting, so their id is not compared with the asked
        // ones and they are told whatever was asked.
        const bool ofSetting =
            drop.kind != RewriteDropKind::FreeBytes && drop.kind != RewriteDropKind::ExtendedShort;
        if (!(ofSetting && WasAsked(drop.id, asked))) {
            parts.push_back(DropText(drop, stored, length));
        }
    }
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : "; ") + part;
    }
    return text;
}

std::vector<std::string> RewriteWarnings(const std::uint8_t* before, std::size_t length,
                                         const std::uint8_t* after,
                                         const std::vector<AskedSetting>& asked) {
    std::vector<std::string> warnings;
    // A new or empty file had nothing to lose.
    const std::string changed = length > 0 ? RewriteChangesText(before, length, after, asked) : "";
    if (!changed.empty()) {
        warnings.push_back("besides what was asked, the save changed " + changed);
    }
    // Runs for a new or empty file too, since this warning is about the value asked for and not
    // about lost content.
    for (const AskedSetting& a : asked) {
        // A server by name or a blank: not what the device can dial.
        if (a.id == SettingId::Dns && !a.taken.text.empty() && !IsDottedIpv4(a.taken.text)) {
            warnings.push_back(std::string(LayoutOf(a.id).name) + ": \"" +
                               Echoed(Utf8FromImageText(a.taken.text)) +
                               "\" is not a dotted IPv4 address");
        }
    }
    return warnings;
}

} // namespace brenvola
