#include "profile/profile_parse.h"

#include "common/ascii_case.h"
#include "common/utf8.h"
#include "image/setting_rules.h"
#include "image/setting_shown.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace brenvola {

namespace {

using json = nlohmann::json;

// "file", in any letter case: the key that names the image a JSON Lines
// object of show was read from.
bool IsFileKey(std::string_view key) {
    return SameIgnoringAsciiCase(key, "file");
}

// The error at the line and column of the byte at offset (or of the end),
// both from 1; the column counts characters.
ProfileError ErrorAt(ProfileErrorKind kind, std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    ProfileError error;
    error.kind = kind;
    error.line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++error.line;
            lineStart = i + 1;
        }
    }
    error.column = CharacterCount(text.substr(lineStart, offset - lineStart)) + 1;
    return error;
}

ProfileError ErrorOf(ProfileErrorKind kind) {
    ProfileError error;
    error.kind = kind;
    return error;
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
    ProfileReader(std::string_view text, const std::size_t* newlines)
        : text_(text), newlines_(newlines) {}

    std::vector<ProfileAssignment> assignments;
    std::optional<ProfileError> error;

    bool null() override { return Fail(ProfileErrorKind::NullValue); }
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
    bool binary(binary_t&) override { return Fail(ProfileErrorKind::BinaryValue); }
    bool start_object(std::size_t) override {
        ++depth_;
        if (depth_ == 1) {
            return true;
        }
        return Fail(depth_ == 2 ? ProfileErrorKind::ObjectValue : ProfileErrorKind::NotAnObject);
    }
    bool end_object() override {
        --depth_;
        closed_ = depth_ == 0;
        return true;
    }
    bool start_array(std::size_t) override {
        ++depth_;
        return Fail(depth_ == 1 ? ProfileErrorKind::ListNotObject : ProfileErrorKind::ListValue);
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
                return FailAboutKey(ProfileErrorKind::DuplicateFileKey, name);
            }
            fileSeen_ = true;
            readingFile_ = true;
            return true;
        }
        const std::optional<SettingId> id = FindSetting(name);
        if (!id) {
            return FailAboutKey(ProfileErrorKind::UnknownSetting, name);
        }
        for (const ProfileAssignment& earlier : assignments) {
            if (earlier.id == *id) {
                return FailAboutKey(ProfileErrorKind::DuplicateSetting, name, earlier.line);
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
        MalformedJson what{};
        char32_t character = 0;
        if (text_.find_first_not_of(" \t\r\n") == std::string_view::npos) {
            return Fail(ProfileErrorKind::Empty, false);
        }
        if (at >= text_.size()) {
            what = MalformedJson::EndsEarly;
        } else if (closed_) {
            what = MalformedJson::AfterObject;
        } else if (const std::optional<std::size_t> lone = LoneSurrogateEscape(at)) {
            at = *lone;
            what = MalformedJson::LoneSurrogate;
        } else if (InsideQuotes(at) && text_[at] != '"') {
            const auto byte = static_cast<unsigned char>(text_[at]);
            what = byte < 0x20 ? MalformedJson::ControlInQuotes : MalformedJson::BadEscape;
            character = byte;
        } else if (text_[at] == '"') {
            what = MalformedJson::TextInQuotes;
        } else if (std::string_view("{}[],:").find(text_[at]) != std::string_view::npos) {
            what = MalformedJson::Punctuation;
            character = static_cast<unsigned char>(text_[at]);
        } else {
            // Told from where the word starts, without its letters: it may
            // be a secret's value without quotes.
            while (at > 0 && IsWordByte(text_[at - 1])) {
                --at;
            }
            what = MalformedJson::BareWord;
        }
        if (!error) {
            error = ErrorAt(ProfileErrorKind::Malformed, text_, at);
            error->malformed = what;
            error->character = character;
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
            return Fail(ProfileErrorKind::NotAnObject, false);
        }
        if (depth_ > 1) {
            return false; // inside a refused object or list; already failed
        }
        if (readingFile_) {
            readingFile_ = false;
            return given.kind == GivenValue::Kind::Text || Fail(ProfileErrorKind::TextExpected);
        }
        assignments.push_back({id_, key_, given, keyLine_});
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
            return Fail(ProfileErrorKind::NotAnObject, false);
        }
        const bool takesText =
            readingFile_ || (LayoutOf(id_).encoding == SettingEncoding::Text && !IsPort(id_));
        if (takesText) {
            return Fail(ProfileErrorKind::TextExpected);
        }
        const bool first = !error;
        Fail(ProfileErrorKind::WholeNumberExpected);
        if (first && !IsSecret(id_)) {
            error->number = text; // a secret's digits are never told
        }
        return false;
    }
    // Keeps the first error, at the line of the key being read; withKey names
    // that key, for an error about its value.
    bool Fail(ProfileErrorKind kind, bool withKey = true) {
        if (!error) {
            error = ErrorOf(kind);
            error->line = keyLine_;
            if (withKey && depth_ >= 1 && !key_.empty()) {
                error->key = key_;
            }
        }
        return false;
    }
    // An error about a key itself (unknown, given twice), at its line.
    bool FailAboutKey(ProfileErrorKind kind, const std::string& name, std::size_t firstLine = 0) {
        if (!error) {
            error = ErrorOf(kind);
            error->line = keyLine_;
            error->key = name;
            error->firstLine = firstLine;
        }
        return false;
    }

    std::string_view text_;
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
// "show --json > p.json" saves it (an even number of bytes), read as UTF-8
// (without the mark). False for an unpaired surrogate.
bool Utf8FromUtf16Profile(std::string_view text, std::string& utf8) {
    const bool littleEndian = text[0] == '\xFF';
    std::u16string units;
    for (std::size_t i = 2; i < text.size(); i += 2) {
        const auto first = static_cast<unsigned char>(text[i]);
        const auto second = static_cast<unsigned char>(text[i + 1]);
        units.push_back(
            static_cast<char16_t>(littleEndian ? first | second << 8 : first << 8 | second));
    }
    const std::optional<std::string> converted = Utf8FromUtf16(units);
    if (!converted) {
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

ParsedProfile ParseProfile(std::string_view text) {
    ParsedProfile parsed;
    // Its mark would pass for UTF-16's followed by a NUL, or for a NUL.
    if (StartsWithUtf32Mark(text)) {
        parsed.error = ErrorOf(ProfileErrorKind::Utf32Mark);
        return parsed;
    }
    std::string converted;
    if (StartsWithUtf16Mark(text)) {
        if (text.size() % 2 != 0) {
            parsed.error = ErrorOf(ProfileErrorKind::Utf16OddLength);
            return parsed;
        }
        if (!Utf8FromUtf16Profile(text, converted)) {
            parsed.error = ErrorOf(ProfileErrorKind::Utf16LoneHalf);
            return parsed;
        }
        text = converted;
    }
    // The library would take a NUL byte for the end of the text, and
    // whatever follows it unread.
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
        parsed.error = ErrorAt(ProfileErrorKind::NulByte, text, nul);
        return parsed;
    }
    const std::size_t utf8 = Utf8ValidLength(text);
    if (utf8 != text.size()) {
        parsed.error = ErrorAt(ProfileErrorKind::NotUtf8, text, utf8);
        return parsed;
    }
    std::size_t newlines = 0;
    ProfileReader reader(text, &newlines);
    const LineCountingIterator first(text.data(), &newlines);
    const LineCountingIterator last(text.data() + text.size(), &newlines);
    const bool ok = json::sax_parse(first, last, &reader) && !reader.error;
    if (!ok) {
        parsed.error = reader.error ? *reader.error : ErrorOf(ProfileErrorKind::Unknown);
        return parsed;
    }
    parsed.ok = true;
    parsed.assignments = std::move(reader.assignments);
    return parsed;
}

} // namespace brenvola
