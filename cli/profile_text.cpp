/*
 * Turns the errors of reading a profile, parsing it and taking a value into the words a user
 * reads, and a given value into a form fit for a message. The functions keep no state and print
 * nothing: each builds a string, and the caller reports it. ProfileErrorText sets the place in
 * front and takes the rest from MalformedText or AtKeyText when it has no sentence of its own.
 * GatherChanges in set joins ShownValue and ValueRefusalText into one line after the place and the
 * key, so a refusal's text names neither.
 */
#include "cli/profile_text.h"

#include "cli/file_error_text.h"
#include "cli/shown_argument.h"
#include "cli/terminal_text.h"
#include "common/utf8.h"
#include "image/setting_rules.h"
#include "image/setting_shown.h"

#include <vector>

namespace brenvola {

namespace {

// Gives the reason alone; ProfileErrorText has already put the place and "malformed JSON: " before
// it.
std::string MalformedText(const ProfileError& error) {
    switch (error.malformed) {
    case MalformedJson::EndsEarly:
        return "the text ends before the object is closed";
    case MalformedJson::AfterObject:
        return "only white space may follow the object";
    case MalformedJson::LoneSurrogate:
        return "a lone surrogate escape: \\uD800 to \\uDFFF name a character only as a pair, "
               "high then low";
    case MalformedJson::ControlInQuotes:
        // Named by its code point, since a raw control character would be invisible or act on the
        // terminal.
        return "the control character " + CodePointName(error.character) +
               " inside quotes; JSON writes it as an escape (\\n, \\t, \\u0009)";
    case MalformedJson::BadEscape:
        return "a backslash escape that JSON does not have";
    case MalformedJson::TextInQuotes:
        return "unexpected text in quotes (a comma or a colon missing?)";
    case MalformedJson::Punctuation: {
        // The character is a code point, so it is encoded as UTF-8 to be shown: U+007D gives
        // unexpected "}".
        std::string text = "unexpected \"";
        AppendUtf8(text, error.character);
        return text + "\"";
    }
    case MalformedJson::BareWord:
        return "a word or number that JSON does not take; a text goes in double quotes";
    }
    // The switch has no default, so compilers that check enum switches can point out a kind
    // without a case. This return keeps such a kind from running off the function's end, which is
    // undefined behaviour.
    return "malformed";
}

// What an error at a key's line says, after "NAME:LINE: " and the key.
std::string AtKeyText(const ProfileError& error) {
    // Only the kinds that ProfileErrorText does not word itself arrive here, through its default
    // branch. A new kind without a case in either switch reads "malformed JSON".
    switch (error.kind) {
    case ProfileErrorKind::Empty:
        return "empty: a profile is one JSON object";
    case ProfileErrorKind::NotAnObject:
        return "a profile is one JSON object";
    case ProfileErrorKind::ListNotObject:
        return "a profile is one JSON object, not a list";
    case ProfileErrorKind::NullValue:
        return "null is not a value";
    case ProfileErrorKind::BinaryValue:
        return "binary data is not a value";
    case ProfileErrorKind::ObjectValue:
        return "an object is not a value";
    case ProfileErrorKind::ListValue:
        return "a list is not a value";
    case ProfileErrorKind::TextExpected:
        return "a text is expected (in quotes)";
    case ProfileErrorKind::WholeNumberExpected:
        // The number is optional detail: when the error carries none, the sentence ends after
        // "expected".
        return "a whole number is expected" +
               (error.number.empty() ? std::string() : ", not " + Echoed(error.number));
    default:
        return "malformed JSON";
    }
}

// Numbers the captions from 0, the position by which an item can also be given: captions A and B
// become 0 "A", 1 "B". No captions give an empty string.
std::string ItemsList(const std::vector<std::string>& captions) {
    std::string list;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        list += (i == 0 ? "" : ", ") + std::to_string(i) + " \"" + captions[i] + "\"";
    }
    return list;
}

} // namespace

// Meant for an outcome other than Read, which GatherChanges checks before it calls. Only Failed
// takes its words from file.error; the other two refusals have fixed sentences.
std::string ProfileFileText(const std::string& name, const ProfileFile& file) {
    switch (file.outcome) {
    case ProfileFileOutcome::NotFileNorPipe:
        return name + ": neither a regular file nor a pipe";
    case ProfileFileOutcome::TooLarge:
        return name + ": larger than 1 MiB, which no profile is";
    case ProfileFileOutcome::Failed:
    case ProfileFileOutcome::Read:
        break;
    }
    return name + ": " + FileErrorText(file.error);
}

std::string ProfileErrorText(const std::string& name, const ProfileError& error) {
    // Three depths of place: the name alone where the encoding as a whole is wrong, name and line
    // where a key or value is at fault, and name, line and column for a spot in the text, as in
    // cards.json:3:14.
    const std::string line = name + ":" + std::to_string(error.line);
    const std::string place = line + ":" + std::to_string(error.column);
    // An error may have no key; the empty string stands in, so that the optional is never
    // dereferenced while empty.
    const std::string key = error.key ? Echoed(*error.key) : "";
    switch (error.kind) {
    case ProfileErrorKind::Utf32Mark:
        return name + ": starts with a UTF-32 byte order mark; UTF-32 is not read (a profile is "
                      "UTF-8 or UTF-16)";
    case ProfileErrorKind::Utf16OddLength:
        return name + ": starts with a UTF-16 byte order mark but is not UTF-16: an odd number of "
                      "bytes";
    case ProfileErrorKind::Utf16LoneHalf:
        return name + ": starts with a UTF-16 byte order mark but is not UTF-16: an unpaired "
                      "surrogate";
    case ProfileErrorKind::NulByte:
        return place + ": malformed JSON: a NUL byte, which JSON text never holds (UTF-16 needs "
                       "its byte order mark)";
    case ProfileErrorKind::NotUtf8:
        return place + ": not valid UTF-8 (a profile is UTF-8, or UTF-16 with its byte order mark)";
    case ProfileErrorKind::Malformed:
        return place + ": malformed JSON: " + MalformedText(error);
    case ProfileErrorKind::UnknownSetting:
        // Takes the key as parsed, not the copy above that has already been through Echoed.
        return line + ": unknown setting \"" + ShownArgument(error.key.value_or("")) + "\"";
    case ProfileErrorKind::DuplicateSetting:
        return line + ": \"" + key + "\" is given twice (first at " + name + ":" +
               std::to_string(error.firstLine) + ")";
    case ProfileErrorKind::DuplicateFileKey:
        return line + ": \"" + key + "\" is given twice";
    case ProfileErrorKind::Unknown:
        return name + ": malformed JSON";
    default:
        // With a key, "cards.json:3: Apn: null is not a value"; without one, as for a list at the
        // top, the reason follows the line directly.
        return line + ": " + (error.key ? key + ": " : "") + AtKeyText(error);
    }
}

std::string ValueRefusalText(SettingId id, const ValueRefusal& refusal) {
    // Built before the kind is known, though only the word and list refusals use them.
    // ListCaptions is therefore called for settings that are not lists too, and must accept any id
    // that is refused.
    const std::string range =
        std::to_string(refusal.lowest) + " to " + std::to_string(refusal.highest);
    const std::string items = "; the items are " + ItemsList(ListCaptions(id));
    switch (refusal.kind) {
    case ValueRefusalKind::PortBoolean:
        return "a port is a number, not true or false";
    case ValueRefusalKind::PortNotNumber:
        return "a port is a number";
    case ValueRefusalKind::PortTooLong:
        return "a port has at most " + std::to_string(refusal.limit) + " characters";
    case ValueRefusalKind::TextExpected:
        return "a text is expected (in quotes)";
    case ValueRefusalKind::ControlCharacter:
        return "the control character " + CodePointName(refusal.character) + " at position " +
               std::to_string(refusal.position) + " cannot be stored";
    case ValueRefusalKind::NotUtf8:
        return "not valid UTF-8";
    case ValueRefusalKind::NoWindows1252Form:
        return "the character " + CodePointName(refusal.character) + " at position " +
               std::to_string(refusal.position) + " has no Windows-1252 form";
    case ValueRefusalKind::TextTooLong:
        return "longer than the field's " + std::to_string(refusal.limit) + " characters (" +
               std::to_string(refusal.given) + " given)";
    case ValueRefusalKind::WordBoolean:
        return "a whole number is expected, not true or false";
    case ValueRefusalKind::WordNotDigits:
        return "a whole number from " + range + " is expected";
    case ValueRefusalKind::WordOutside:
        return "outside " + range;
    case ValueRefusalKind::ListBoolean:
        return "an item's caption or position is expected" + items;
    case ValueRefusalKind::ListNoSuchItem:
        return "no such item" + items;
    case ValueRefusalKind::FlagNotOnOff:
        return "on, off, true, false, 1 or 0 is expected";
    }
    return "unknown setting";
}

std::string ShownValue(SettingId id, const GivenValue& value) {
    // Comes before anything that quotes the value, so that a secret returns from this block
    // whatever its kind.
    if (IsSecret(id)) {
        // A JSON number or boolean by its kind: its digits are no length.
        switch (value.kind) {
        case GivenValue::Kind::Boolean:
            return "(hidden, a boolean)";
        case GivenValue::Kind::Integer:
            return "(hidden, a number)";
        case GivenValue::Kind::Text:
            break;
        }
        return "(hidden, " + Counted(CharacterCount(value.text), "character") + ")";
    }
    switch (value.kind) {
    case GivenValue::Kind::Boolean:
        return value.boolean ? "true" : "false";
    case GivenValue::Kind::Integer:
        // An integer is kept as text, so its digits are shown without conversion and cannot
        // overflow; the missing quotes tell it from a JSON string.
        return Echoed(value.text);
    case GivenValue::Kind::Text:
        break;
    }
    return "\"" + Echoed(value.text) + "\"";
}

} // namespace brenvola
