#include "cli/entry_rules.h"

#include "cli/caption_folding.h"
#include "cli/setting_names.h"
#include "cli/terminal_text.h"
#include "common/errors.h"
#include "common/int_conversion.h"
#include "common/text8bit.h"
#include "common/text8bit_utf8.h"
#include "common/utf8.h"
#include "image/setting_rules.h"

#include <cstdint>
#include <vector>

namespace brenvola {

const FlagWordPair FlagWords[3] = {{"on", "off"}, {"true", "false"}, {"1", "0"}};

namespace {

using Kind = GivenValue::Kind;

// The empty text passes too, so callers that must refuse it test for it themselves.
bool IsDigits(const std::string& text) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Decimal digits as a number, saturated well above every setting's range.
unsigned long DigitsValue(const std::string& digits) {
    // The cap is applied after each digit, so a long row of digits cannot overflow the number:
    // "99999999" stops at its seventh digit and returns 1000000.
    unsigned long value = 0;
    for (const char c : digits) {
        value = value * 10 + static_cast<unsigned long>(c - '0');
        if (value > 1000000) {
            return 1000000;
        }
    }
    return value;
}

std::string TakePort(SettingId id, const GivenValue& given, SettingValue& out) {
    const std::size_t limit = static_cast<std::size_t>(FieldOf(id).maxLength);
    if (given.kind == Kind::Boolean) {
        return "a port is a number, not true or false";
    }
    std::optional<CharacterAt> unstorable;
    const std::optional<std::string> bytes = ImageTextFromUtf8(given.text, unstorable);
    if (!bytes || FirstControlCharacter(given.text)) {
        return "a port is a number";
    }
    // The length is tested on the text as given, before the cap can shorten it.
    if (bytes->size() > limit) {
        return "a port has at most " + std::to_string(limit) + " characters";
    }
    // What the window keeps when the field is left: capped at 65535,
    // otherwise the text as written.
    try {
        out.text = ToCp1252(PortAfterExit(FromCp1252(*bytes)));
    } catch (const EConvertError&) {
        return "a port is a number";
    }
    return {};
}

std::string TakeText(SettingId id, const GivenValue& given, SettingValue& out) {
    // An integer is refused as well: a profile must give 1234 in quotes for a text setting.
    if (given.kind != Kind::Text) {
        return "a text is expected (in quotes)";
    }
    if (const std::optional<CharacterAt> control = FirstControlCharacter(given.text)) {
        return "the control character " + CodePointName(control->character) + " at position " +
               std::to_string(control->position) + " cannot be stored";
    }
    std::optional<CharacterAt> unstorable;
    const std::optional<std::string> bytes = ImageTextFromUtf8(given.text, unstorable);
    if (!bytes) {
        // Both failures return no bytes. Only a character without a Windows-1252 form fills
        // unstorable, so an unset one means that the UTF-8 itself was broken.
        if (!unstorable) {
            return "not valid UTF-8";
        }
        return "the character " + CodePointName(unstorable->character) + " at position " +
               std::to_string(unstorable->position) + " has no Windows-1252 form";
    }
    // The limit counts Windows-1252 bytes, one per character: "ção" takes 3 of them, though it is
    // 5 bytes long in UTF-8.
    const std::size_t limit = static_cast<std::size_t>(FieldOf(id).maxLength);
    if (bytes->size() > limit) {
        return "longer than the field's " + std::to_string(limit) + " characters (" +
               std::to_string(bytes->size()) + " given)";
    }
    out.text = *bytes;
    return {};
}

std::string TakeWord(SettingId id, const GivenValue& given, SettingValue& out) {
    const SettingLayout& row = LayoutOf(id);
    if (given.kind == Kind::Boolean) {
        return "a whole number is expected, not true or false";
    }
    const std::string range = std::to_string(row.lowest) + " to " + std::to_string(row.highest);
    // A minus sign is no digit, so negative integers are refused here, while the empty text passes
    // and becomes 0 below.
    if (!IsDigits(given.text)) {
        return "a whole number from " + range + " is expected";
    }
    const unsigned long value = DigitsValue(given.text);
    // An empty or zero field takes what leaving the field gives it.
    if (value == 0) {
        // "", "0" and "000" all arrive here. The number comes from the rule for leaving an empty
        // field, so it has a single source.
        out.number = StrToInt(TextAfterExit(id, u""));
        return {};
    }
    if (value > static_cast<unsigned long>(row.highest)) {
        return "outside " + range;
    }
    out.number = static_cast<std::int32_t>(value);
    return {};
}

std::string ItemsList(const std::vector<std::string>& captions) {
    std::string list;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        list += (i == 0 ? "" : ", ") + std::to_string(i) + " \"" + captions[i] + "\"";
    }
    return list;
}

// Captions are tried before positions, and only for a text. With the items "10" and "20", the text
// "10" picks item 0 by its caption and the text "1" picks item 1 by its position, but the integer
// 10 is refused because it can only be a position.
std::string TakeListPosition(SettingId id, const GivenValue& given, SettingValue& out) {
    const std::vector<std::string> captions = ListCaptions(id);
    const std::string items = "; the items are " + ItemsList(captions);
    if (given.kind == Kind::Boolean) {
        return "an item's caption or position is expected" + items;
    }
    if (given.kind == Kind::Text) {
        const std::string folded = FoldForMatching(given.text);
        for (std::size_t i = 0; i < captions.size(); ++i) {
            if (FoldForMatching(captions[i]) == folded) {
                out.number = static_cast<std::int32_t>(i);
                return {};
            }
        }
    }
    // The test for the empty text is needed because IsDigits accepts it and DigitsValue makes it
    // 0, which would silently choose the first item.
    if (given.text.empty() || !IsDigits(given.text) || DigitsValue(given.text) >= captions.size()) {
        return "no such item" + items;
    }
    out.number = static_cast<std::int32_t>(DigitsValue(given.text));
    return {};
}

std::string TakeFlag(const GivenValue& given, SettingValue& out) {
    if (given.kind == Kind::Boolean) {
        out.on = given.boolean;
        return {};
    }
    const std::string word = FoldForMatching(given.text);
    for (const FlagWordPair& pair : FlagWords) {
        if (word == pair.on || word == pair.off) {
            out.on = word == pair.on;
            return {};
        }
    }
    std::string expected;
    for (const FlagWordPair& pair : FlagWords) {
        expected += std::string(expected.empty() ? "" : ", ") + pair.on + ", " + pair.off;
    }
    const std::size_t last = expected.rfind(", ");
    return expected.replace(last, 2, " or ") + " is expected";
}

} // namespace

std::string TakeGivenValue(SettingId id, const GivenValue& given, SettingValue& out) {
    const SettingLayout& row = LayoutOf(id);
    switch (row.encoding) {
    case SettingEncoding::Text:
        return IsPort(id) ? TakePort(id, given, out) : TakeText(id, given, out);
    case SettingEncoding::Word:
        return TakeWord(id, given, out);
    case SettingEncoding::ListPosition:
        return TakeListPosition(id, given, out);
    case SettingEncoding::Flag:
        return TakeFlag(given, out);
    }
    // Reached only if the encoding is none of the four above.
    return "unknown setting";
}

} // namespace brenvola
