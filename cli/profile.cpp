#include "cli/profile.h"

#include "cli/setting_names.h"
#include "cli/text_forms.h"

#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>

namespace brenvola {

namespace {

using json = nlohmann::json;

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
    ProfileReader(const std::string& sourceName, const std::size_t* newlines)
        : sourceName_(sourceName), newlines_(newlines) {}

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
    bool number_float(number_float_t, const string_t& text) override {
        return Fail("a whole number is expected, not " + text);
    }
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
        const std::optional<SettingId> id = FindSetting(name);
        if (!id) {
            return Fail("unknown setting \"" + Echoed(name) + "\"", false);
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
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        // The library's text without its own "[json.exception...] parse error at
        // line L, column C: " prefix; the line is ours.
        std::string what = ex.what();
        const std::size_t column = what.find("column ");
        const std::size_t colon = column == std::string::npos ? column : what.find(": ", column);
        if (colon != std::string::npos) {
            what = what.substr(colon + 2);
        }
        // The library quotes what it last read, which may be a secret's
        // value or a whole long one.
        const std::optional<SettingId> id = FindSetting(key_);
        const std::size_t lastRead = what.find("; last read: ");
        if (lastRead != std::string::npos) {
            const std::string token = what.substr(lastRead + 13);
            what = Printable(what.substr(0, lastRead)) +
                   (id && IsSecret(*id) ? "" : "; last read: " + Echoed(token));
        } else {
            what = Printable(what);
        }
        keyLine_ = *newlines_ + 1;
        return Fail("malformed JSON: " + what, false);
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
        assignments.push_back({id_, key_, given, Where(keyLine_)});
        return true;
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

    const std::string& sourceName_;
    const std::size_t* newlines_;
    int depth_ = 0;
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

bool StartsWithUtf16Mark(std::string_view text) {
    return text.size() >= 2 &&
           ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'));
}

} // namespace

bool ParseProfile(std::string_view text, const std::string& sourceName,
                  std::vector<Assignment>& out, std::string& error) {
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
    std::size_t newlines = 0;
    ProfileReader reader(sourceName, &newlines);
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
        error = "-s " + Echoed(option) + ": KEY=VALUE is expected";
        return false;
    }
    const std::string key = option.substr(0, equals);
    const std::optional<SettingId> id = FindSetting(key);
    if (!id) {
        // Not the value: a misspelt Senha is still a password.
        error = "-s: unknown setting \"" + Echoed(key) + "\"";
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
        return "(hidden, " + std::to_string(CharacterCount(value.text)) + " characters)";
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

std::string ShownArgument(const std::string& argument) {
    const std::size_t equals = argument.find('=');
    if (equals != std::string::npos) {
        const std::optional<SettingId> id = FindSetting(argument.substr(0, equals));
        if (id && IsSecret(*id)) {
            return Echoed(argument.substr(0, equals + 1)) + "(hidden)";
        }
    }
    return Echoed(argument);
}

} // namespace brenvola
