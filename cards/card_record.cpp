/*
 * Turns the outcome of a card write into one line of JSON and appends it to a record file.
 * RecordOfWrite picks the words for a result and names the settings that differ, then WithCard
 * adds the card's and the profile's fields; a card whose state was not known skips the first step
 * and gets a fixed result word. RecordLine decides which fields appear, and AppendRecord hands the
 * line on to be stored. Setting values are compared here but not copied into an entry.
 */
#include "cards/card_record.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "cards/record_file.h"
#include "common/version.h"
#include "image/image_format.h"
#include "image/image_layout.h"

namespace brenvola {

namespace {

// Compares only the member that the setting's encoding uses, so a difference in the other members
// does not count as a change.
bool SameValue(SettingId id, const SettingValue& a, const SettingValue& b) {
    switch (LayoutOf(id).encoding) {
    case SettingEncoding::Text:
        return a.text == b.text;
    case SettingEncoding::Flag:
        return a.on == b.on;
    case SettingEncoding::Word:
    case SettingEncoding::ListPosition:
        return a.number == b.number;
    }
    // Reached only for an encoding without a case above; its setting then counts as changed and is
    // named in the record.
    return false;
}

} // namespace

// The words are string literals, valid for the whole run. RecordLine compares an entry's result
// with the word from here, so both stay in step if a word changes.
const char* RecordResultWord(ImageWriteOutcome outcome) {
    switch (outcome) {
    case ImageWriteOutcome::Written:
        return "written";
    case ImageWriteOutcome::NotTaken:
        return "not-taken";
    case ImageWriteOutcome::NotAnImage:
        return "not-an-image";
    case ImageWriteOutcome::Refused:
        return "refused";
    case ImageWriteOutcome::NotWritten:
        return "not-written";
    case ImageWriteOutcome::PartlyWritten:
        return "partly-written";
    case ImageWriteOutcome::VerifyFailed:
        return "verify-failed";
    case ImageWriteOutcome::Changed:
        return "changed";
    }
    return "unknown";
}

// None gives an empty word, which RecordLine takes as no error and leaves the key out.
const char* RecordErrorWord(ImageErrorKind kind) {
    switch (kind) {
    case ImageErrorKind::None:
        return "";
    case ImageErrorKind::Missing:
        return "missing";
    case ImageErrorKind::NotRegularFile:
        return "not-a-regular-file";
    case ImageErrorKind::Folder:
        return "folder";
    case ImageErrorKind::LinkTargetMissing:
        return "link-target-missing";
    case ImageErrorKind::FolderMissing:
        return "folder-missing";
    case ImageErrorKind::EmptyName:
        return "empty-name";
    case ImageErrorKind::InUse:
        return "in-use";
    case ImageErrorKind::Permission:
        return "permission";
    case ImageErrorKind::ReadOnly:
        return "read-only";
    case ImageErrorKind::NoSpace:
        return "no-space";
    case ImageErrorKind::TooLarge:
        return "too-large";
    case ImageErrorKind::Interrupted:
        return "interrupted";
    case ImageErrorKind::InputOutput:
        return "input-output";
    case ImageErrorKind::Gone:
        return "gone";
    case ImageErrorKind::Exists:
        return "exists";
    case ImageErrorKind::NotSupported:
        return "not-supported";
    case ImageErrorKind::System:
        return "system";
    }
    return "system";
}

RecordEntry RecordOfWrite(const ImageWriteResult& result) {
    RecordEntry entry;
    entry.result = RecordResultWord(result.outcome);
    entry.error = RecordErrorWord(result.error.kind);
    // The offset means something only when the bytes were read back and differed. With an error it
    // stays 0, and RecordLine leaves it out by the same test.
    if (result.outcome == ImageWriteOutcome::VerifyFailed && !result.error.Failed()) {
        entry.firstDifference = result.firstDifference;
    }
    // ImageDecodeSettings gets a bare pointer, so both images must be whole before they are
    // decoded. Otherwise settings stays empty, which then does not mean that nothing differed.
    if (result.before.size() == ImageSize && result.after.size() == ImageSize) {
        // An empty or new file is written from the erased memory.
        std::vector<std::uint8_t> before = result.before;
        if (result.size == 0) {
            std::fill(before.begin(), before.end(), ErasedByte);
        }
        const SettingValues was = ImageDecodeSettings(before.data());
        const SettingValues is = ImageDecodeSettings(result.after.data());
        // The names come out in the order of ImageLayout, whatever order the profile had.
        for (const SettingLayout& setting : ImageLayout) {
            if (!SameValue(setting.id, was[setting.id], is[setting.id])) {
                entry.settings.emplace_back(setting.name);
            }
        }
    }
    return entry;
}

const char* const RecordNotReadWord = "not-read";
const char* const RecordCopyFailedWord = "copy-failed";

namespace {

// Leaves time and the copy fields as they are: an empty time is filled in only when RecordLine
// builds the line.
RecordEntry WithCard(RecordEntry entry, const Card& card, const RecordProfile& profile) {
    entry.label = card.label;
    entry.serial = card.serial;
    entry.imagePath = card.imagePath;
    entry.profileName = profile.name;
    entry.profileSha256 = profile.sha256;
    return entry;
}

} // namespace

RecordEntry RecordOfCardWrite(const Card& card, const RecordProfile& profile,
                              const ImageWriteResult& result) {
    return WithCard(RecordOfWrite(result), card, profile);
}

RecordEntry RecordOfUnreadCard(const Card& card, const RecordProfile& profile) {
    RecordEntry entry;
    entry.result = RecordNotReadWord;
    // A timeout has no ImageErrorKind, so it gets its own word and goes before whatever error the
    // state holds.
    if (card.state.timedOut) {
        entry.error = "timed-out";
    } else {
        entry.error = RecordErrorWord(card.state.error.kind);
    }
    return WithCard(std::move(entry), card, profile);
}

std::string RecordTimeNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
#ifdef _WIN32
    // The two systems take these arguments in opposite order. Both fill the caller's struct, not
    // the shared one that gmtime returns.
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    // A time such as 2027-01-01T18:05:12Z takes 20 characters and the closing zero.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string RecordLine(const RecordEntry& entry) {
    // ordered_json keeps the keys in the order they are added; the plain json type would sort them
    // by name.
    nlohmann::ordered_json line;
    line["time"] = entry.time.empty() ? RecordTimeNow() : entry.time;
    if (!entry.label.empty()) {
        line["label"] = entry.label;
    }
    if (!entry.serial.empty()) {
        line["serial"] = entry.serial;
    }
    line["image"] = entry.imagePath;
    line["profile"] = entry.profileName;
    line["profileSha256"] = entry.profileSha256;
    line["result"] = entry.result;
    if (!entry.error.empty()) {
        line["error"] = entry.error;
    }
    // Written even when it is 0, since the very first byte may be the one that differs.
    if (entry.result == RecordResultWord(ImageWriteOutcome::VerifyFailed) && entry.error.empty()) {
        line["firstDifference"] = entry.firstDifference;
    }
    line["settings"] = entry.settings;
    if (!entry.copy.empty()) {
        line["copy"] = entry.copy;
        line["copySha256"] = entry.copySha256;
    }
    // Which Brenvola wrote the card: a fault found later is traced to its
    // version.
    line["version"] = BRENVOLA_VERSION;
    // A label or path that is not UTF-8 keeps its place with U+FFFD.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

ImageError AppendRecord(const std::string& path, const RecordEntry& entry) {
    return AppendLineDurably(path, RecordLine(entry));
}

} // namespace brenvola
