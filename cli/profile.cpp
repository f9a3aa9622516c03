#include "cli/profile.h"

#include "cli/setting_names.h"
#include "cli/shown_argument.h"
#include "cli/terminal_text.h"
#include "common/utf8.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

namespace brenvola {

namespace {

using json = nlohmann::json;

// "file", in any letter case: the key that names the image a JSON Lines
// object of show was read from.
bool IsFileKey(std::string_view key) {
    const std::string_view file = "file";
    return key.size() == file.size() &&
           std::equal(key.begin(), key.end(), file.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
           });
}

// "LINE:COLUMN" of the byte at offset (or of the end), both from 1; the
// column counts characters.
std::string PlaceOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    const std::size_t column = CharacterCount(text.substr(lineStart, offset - lineStart)) + 1;
    return std::to_string(line) + ":" + std::to_string(column);
}

// Walks the profile's characters and counts the lines passed, so that a key
// can be reported at its line: the parser reports a key as soon as it has
// read its closing quote.
class LineCountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    LineCountingIterator(const char* at, std::size_t* lines) : at_(at), lines_(lines) {}
    reference operator*() const { return *at_; }
    LineCountingIterator& operator++() {
        if (*at_ == '\n') {
            ++*lines_;
        }
        ++at_;
        return *this;
    }
    LineCountingIterator operator++(int) {
        LineCountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const LineCountingIterator& other) const { return at_ == other.at_; }
    bool operator!=(const LineCountingIterator& other) const { return at_ != other.at_; }

private:
    const char* at_;
    std::size_t* lines_;
};

// Collects the top-level keys and their scalar values.
class ProfileReader : public nlohmann::json_sax<json> {
public:
    ProfileReader(std::string_view text, const std::string& sourceName, const std::size_t* newlines)
        : text_(text), sourceName_(sourceName), newlines_(newlines) {}

    std::vector<Assignment> assignments;
    std::string error;

    bool null() override { return Fail("null is not a value"); }
    bool boolean(bool value) override {
        GivenValue given;
        given.kind = GivenValue::Kind::Boolean;
        given.boolean = value;
        return Take(given);
    }
    bool number_integer(number_integer_t value) override {
        return TakeInteger(std::to_string(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        return TakeInteger(std::to_string(value));
    }
    bool number_float(number_float_t, const string_t& text) override { return RefuseNumber(text); }
    bool string(string_t& value) override {
        GivenValue given;
        given.text = value;
        return Take(given);
    }
    bool binary(binary_t&) override { return Fail("binary data is not a value"); }
    bool start_object(std::size_t) override {
        ++depth_;
        if (depth_ == 1) {
            return true;
        }
        return Fail(depth_ == 2 ? "an object is not a value" : "a profile is one JSON object");
    }
    bool end_object() override {
        --depth_;
        closed_ = depth_ == 0;
        return true;
    }
    bool start_array(std::size_t) override {
        ++depth_;
        return Fail(depth_ == 1 ? "a profile is one JSON object, not a list"
                                : "a list is not a value");
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool key(string_t& name) override {
        keyLine_ = *newlines_ + 1;
        key_ = name;
        if (IsFileKey(name)) {
            // The image a JSON Lines object was shown from: not a setting.
            if (fileSeen_) {
                return Fail("\"" + Echoed(name) + "\" is given twice", false);
            }
            fileSeen_ = true;
            readingFile_ = true;
            return true;
        }
        const std::optional<SettingId> id = FindSetting(name);
        if (!id) {
            return Fail("unknown setting \"" + ShownArgument(name) + "\"", false);
        }
        for (const Assignment& earlier : assignments) {
            if (earlier.id == *id) {
                return Fail("\"" + Echoed(name) + "\" is given twice (first at " + earlier.where +
                                ")",
                            false);
            }
        }
        id_ = *id;
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::json::exception& ex) override {
        // The library's own text quotes what it read, a secret's value
        // included: only its error number and byte position are used.
        constexpr int NumberOverflow = 406;
        if (ex.id == NumberOverflow) {
            return RefuseNumber(token);
        }
        // position counts the bytes read, the one that stopped the parser
        // included; past the end when the text ended first.
        std::size_t at = position == 0 ? 0 : position - 1;
        std::string what;
        if (text_.find_first_not_of(" \t\r\n") == std::string_view::npos) {
            return Fail("empty: a profile is one JSON object", false);
        }
        if (at >= text_.size()) {
            what = "the text ends before the object is closed";
        } else if (closed_) {
            what = "only white space may follow the object";
        } else if (const std::optional<std::size_t> lone = LoneSurrogateEscape(at)) {
            at = *lone;
            what = "a lone surrogate escape: \\uD800 to \\uDFFF name a character only as a pair, "
                   "high then low";
        } else if (InsideQuotes(at) && text_[at] != '"') {
            const auto byte = static_cast<unsigned char>(text_[at]);
            what = byte < 0x20 ? "the control character " + CodePointName(byte) +
                                     " inside quotes; JSON writes it as an escape (\\n, \\t, "
                                     "\\u0009)"
                               : "a backslash escape that JSON does not have";
        } else if (text_[at] == '"') {
            what = "unexpected text in quotes (a comma or a colon missing?)";
        } else if (std::string_view("{}[],:").find(text_[at]) != std::string_view::npos) {
            what = std::string("unexpected \"") + text_[at] + "\"";
        } else {
            // Told from where the word starts, without its letters: it may
            // be a secret's value without quotes.
            while (at > 0 && IsWordByte(text_[at - 1])) {
                --at;
            }
            what = "a word or number that JSON does not take; a text goes in double quotes";
        }
        if (error.empty()) {
            error = sourceName_ + ":" + PlaceOf(text_, at) + ": malformed JSON: " + what;
        }
        return false;
    }

private:
    bool TakeInteger(const std::string& digits) {
        GivenValue given;
        given.kind = GivenValue::Kind::Integer;
        given.text = digits;
        return Take(given);
    }
    bool Take(const GivenValue& given) {
        if (depth_ == 0) {
            return Fail("a profile is one JSON object", false);
        }
        if (depth_ > 1) {
            return false; // inside a refused object or list; already failed
        }
        if (readingFile_) {
            readingFile_ = false;
            return given.kind == GivenValue::Kind::Text || Fail("a text is expected (in quotes)");
        }
        assignments.push_back({id_, key_, given, Where(keyLine_)});
        return true;
    }
    // True when the byte at offset lies within a JSON string, its closing
    // quote included.
    bool InsideQuotes(std::size_t offset) const {
        bool inside = false;
        for (std::size_t i = 0; i < offset; ++i) {
            if (inside && text_[i] == '\\') {
                ++i;
            } else if (text_[i] == '"') {
                inside = !inside;
            }
        }
        return inside;
    }
    // The value of the escape \uXXXX that starts at offset, if one does.
    std::optional<unsigned> EscapedUnit(std::size_t offset) const {
        if (offset + 6 > text_.size() || text_[offset] != '\\' || text_[offset + 1] != 'u') {
            return std::nullopt;
        }
        unsigned unit = 0;
        for (std::size_t i = offset + 2; i < offset + 6; ++i) {
            const char c = text_[i];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) {
                return std::nullopt;
            }
            unit = unit * 16 + static_cast<unsigned>(digit);
        }
        return unit;
    }
    // Where the escape of half a UTF-16 pair without its other half starts,
    // in the JSON string that offset lies in, before offset: the parser
    // stops there, at or after it. None when every escape is whole.
    std::optional<std::size_t> LoneSurrogateEscape(std::size_t offset) const {
        bool inside = false;
        std::size_t open = 0;
        for (std::size_t i = 0; i < offset && i < text_.size(); ++i) {
            if (inside && text_[i] == '\\') {
                ++i;
            } else if (text_[i] == '"') {
                inside = !inside;
                open = i;
            }
        }
        if (!inside) {
            return std::nullopt;
        }
        const auto isHigh = [](unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
        const auto isLow = [](unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
        for (std::size_t i = open + 1; i < offset && i < text_.size(); ++i) {
            if (text_[i] != '\\') {
                continue;
            }
            const std::optional<unsigned> unit = EscapedUnit(i);
            if (!unit) {
                ++i; // another escape: its letter is no quote or backslash
                continue;
            }
            if (isLow(*unit)) {
                return i; // a low half that no high half went before
            }
            if (isHigh(*unit)) {
                const std::optional<unsigned> next = EscapedUnit(i + 6);
                if (!next || !isLow(*next)) {
                    return i;
                }
                i += 6; // the pair's low half
            }
            i += 5;
        }
        return std::nullopt;
    }
    static bool IsWordByte(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '+' || c == '-' || static_cast<unsigned char>(c) >= 0x80;
    }
    // A number with a fraction or an exponent, or beyond what the library
    // holds: no setting takes it. Its digits are told (cut) unless a secret's.
    bool RefuseNumber(const std::string& text) {
        if (depth_ == 0) {
            return Fail("a profile is one JSON object", false);
        }
        const bool takesText =
            readingFile_ || (LayoutOf(id_).encoding == SettingEncoding::Text && !IsPort(id_));
        if (takesText) {
            return Fail("a text is expected (in quotes)");
        }
        return Fail("a whole number is expected" +
                    (IsSecret(id_) ? std::string() : ", not " + Echoed(text)));
    }
    std::string Where(std::size_t line) const { return sourceName_ + ":" + std::to_string(line); }
    // withKey: the message is about the current key's value.
    // Keeps the first error, at the line of the key being read; withKey names
    // that key, for an error about its value.
    bool Fail(const std::string& message, bool withKey = true) {
        if (error.empty()) {
            const bool aboutValue = withKey && depth_ >= 1 && !key_.empty();
            error = Where(keyLine_) + ": " + (aboutValue ? Echoed(key_) + ": " : "") + message;
        }
        return false;
    }

    std::string_view text_;
    const std::string& sourceName_;
    const std::size_t* newlines_;
    int depth_ = 0;
    bool closed_ = false;      // the top-level object has ended
    bool fileSeen_ = false;    // the "file" key was read
    bool readingFile_ = false; // its value comes next
    std::size_t keyLine_ = 1;
    std::string key_;
    SettingId id_{};
};

// A profile that starts with a UTF-16 byte order mark, as PowerShell 5.1's
// "show --json > p.json" saves it, read as UTF-8 (without the mark). False
// when the text is not UTF-16 after all.
bool Utf8FromUtf16Profile(std::string_view text, std::string& utf8, std::string& problem) {
    const bool littleEndian = text[0] == '\xFF';
    if (text.size() % 2 != 0) {
        problem = "an odd number of bytes";
        return false;
    }
    std::u16string units;
    for (std::size_t i = 2; i < text.size(); i += 2) {
        const auto first = static_cast<unsigned char>(text[i]);
        const auto second = static_cast<unsigned char>(text[i + 1]);
        units.push_back(
            static_cast<char16_t>(littleEndian ? first | second << 8 : first << 8 | second));
    }
    const std::optional<std::string> converted = Utf8FromUtf16(units);
    if (!converted) {
        problem = "an unpaired surrogate";
        return false;
    }
    utf8 = *converted;
    return true;
}

bool StartsWithUtf32Mark(std::string_view text) {
    const std::string_view little("\xFF\xFE\0\0", 4);
    const std::string_view big("\0\0\xFE\xFF", 4);
    return text.substr(0, 4) == little || text.substr(0, 4) == big;
}

bool StartsWithUtf16Mark(std::string_view text) {
    return text.size() >= 2 &&
           ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'));
}

} // namespace

bool ParseProfile(std::string_view text, const std::string& sourceName,
                  std::vector<Assignment>& out, std::string& error) {
    // Its mark would pass for UTF-16's followed by a NUL, or for a NUL.
    if (StartsWithUtf32Mark(text)) {
        error = sourceName +
                ": starts with a UTF-32 byte order mark; UTF-32 is not read (a profile is UTF-8 or "
                "UTF-16)";
        return false;
    }
    std::string converted;
    if (StartsWithUtf16Mark(text)) {
        std::string problem;
        if (!Utf8FromUtf16Profile(text, converted, problem)) {
            error =
                sourceName + ": starts with a UTF-16 byte order mark but is not UTF-16: " + problem;
            return false;
        }
        text = converted;
    }
    // The library would take a NUL byte for the end of the text, and
    // whatever follows it unread.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
        error = sourceName + ":" + PlaceOf(text, nul) +
                ": malformed JSON: a NUL byte, which JSON text never holds (UTF-16 needs its "
                "byte order mark)";
        return false;
    }
    const std::size_t utf8 = Utf8ValidLength(text);
    if (utf8 != text.size()) {
        error = sourceName + ":" + PlaceOf(text, utf8) +
                ": not valid UTF-8 (a profile is UTF-8, or UTF-16 with its byte order mark)";
        return false;
    }
    std::size_t newlines = 0;
    ProfileReader reader(text, sourceName, &newlines);
    const LineCountingIterator first(text.data(), &newlines);
    const LineCountingIterator last(text.data() + text.size(), &newlines);
    const bool ok = json::sax_parse(first, last, &reader) && reader.error.empty();
    if (!ok) {
        error = reader.error.empty() ? sourceName + ": malformed JSON" : reader.error;
        return false;
    }
    out.insert(out.end(), reader.assignments.begin(), reader.assignments.end());
    return true;
}

bool ParseSetOption(const std::string& option, Assignment& out, std::string& error) {
    const std::size_t equals = option.find('=');
    if (equals == std::string::npos) {
        error = "-s " + ShownSetOption(option) + ": KEY=VALUE is expected";
        return false;
    }
    const std::string key = option.substr(0, equals);
    const std::optional<SettingId> id = FindSetting(key);
    if (!id) {
        // Not the value: a misspelt Senha is still a password, and so is
        // what a key such as "Senha:x" holds.
        error = "-s: unknown setting \"" + ShownSetOption(key) + "\"";
        return false;
    }
    out.id = *id;
    out.key = key;
    out.value = GivenValue{};
    out.value.text = option.substr(equals + 1);
    out.where = "-s";
    return true;
}

std::string ShownValue(SettingId id, const GivenValue& value) {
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
        return Echoed(value.text);
    case GivenValue::Kind::Text:
        break;
    }
    return "\"" + Echoed(value.text) + "\"";
}

} // namespace brenvola
