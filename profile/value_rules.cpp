#include "profile/value_rules.h"

#include "common/caption_folding.h"
#include "common/errors.h"
#include "common/int_conversion.h"
#include "common/text8bit.h"
#include "common/text8bit_utf8.h"
#include "common/utf8.h"
#include "image/setting_rules.h"
#include "image/setting_shown.h"

#include <cstdint>
#include <vector>

namespace brenvola {

const FlagWordPair FlagWords[3] = {{"on", "off"}, {"true", "false"}, {"1", "0"}};

namespace {

using Kind = GivenValue::Kind;
using Refusal = std::optional<ValueRefusal>;

Refusal Refuse(ValueRefusalKind kind) {
    return ValueRefusal{kind};
}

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
    unsigned long value = 0;
    for (const char c : digits) {
        value = value * 10 + static_cast<unsigned long>(c - '0');
        if (value > 1000000) {
            return 1000000;
        }
    }
    return value;
}

Refusal TakePort(SettingId id, const GivenValue& given, SettingValue& out) {
    const std::size_t limit = static_cast<std::size_t>(FieldOf(id).maxLength);
    if (given.kind == Kind::Boolean) {
        return Refuse(ValueRefusalKind::PortBoolean);
    }
    std::optional<CharacterAt> unstorable;
    const std::optional<std::string> bytes = ImageTextFromUtf8(given.text, unstorable);
    if (!bytes || FirstControlCharacter(given.text)) {
        return Refuse(ValueRefusalKind::PortNotNumber);
    }
    if (bytes->size() > limit) {
        ValueRefusal refusal{ValueRefusalKind::PortTooLong};
        refusal.limit = limit;
        return refusal;
    }
    // What the window keeps when the field is left: capped at 65535,
    // otherwise the text as written.
    try {
        out.text = ToCp1252(PortAfterExit(FromCp1252(*bytes)));
    } catch (const EConvertError&) {
        return Refuse(ValueRefusalKind::PortNotNumber);
    }
    return std::nullopt;
}

Refusal TakeText(SettingId id, const GivenValue& given, SettingValue& out) {
    if (given.kind != Kind::Text) {
        return Refuse(ValueRefusalKind::TextExpected);
    }
    if (const std::optional<CharacterAt> control = FirstControlCharacter(given.text)) {
        ValueRefusal refusal{ValueRefusalKind::ControlCharacter};
        refusal.character = control->character;
        refusal.position = control->position;
        return refusal;
    }
    std::optional<CharacterAt> unstorable;
    const std::optional<std::string> bytes = ImageTextFromUtf8(given.text, unstorable);
    if (!bytes) {
        if (!unstorable) {
            return Refuse(ValueRefusalKind::NotUtf8);
        }
        ValueRefusal refusal{ValueRefusalKind::NoWindows1252Form};
        refusal.character = unstorable->character;
        refusal.position = unstorable->position;
        return refusal;
    }
    const std::size_t limit = static_cast<std::size_t>(FieldOf(id).maxLength);
    if (bytes->size() > limit) {
        ValueRefusal refusal{ValueRefusalKind::TextTooLong};
        refusal.limit = limit;
        refusal.given = bytes->size();
        return refusal;
    }
    out.text = *bytes;
    return std::nullopt;
}

Refusal TakeWord(SettingId id, const GivenValue& given, SettingValue& out) {
    const SettingLayout& row = LayoutOf(id);
    ValueRefusal range{ValueRefusalKind::WordNotDigits};
    range.lowest = row.lowest;
    range.highest = row.highest;
    if (given.kind == Kind::Boolean) {
        return Refuse(ValueRefusalKind::WordBoolean);
    }
    if (!IsDigits(given.text)) {
        return range;
    }
    const unsigned long value = DigitsValue(given.text);
    // An empty or zero field takes what leaving the field gives it.
    if (value == 0) {
        out.number = StrToInt(TextAfterExit(id, u""));
        return std::nullopt;
    }
    if (value > static_cast<unsigned long>(row.highest)) {
        range.kind = ValueRefusalKind::WordOutside;
        return range;
    }
    out.number = static_cast<std::int32_t>(value);
    return std::nullopt;
}

Refusal TakeListPosition(SettingId id, const GivenValue& given, SettingValue& out) {
    const std::vector<std::string> captions = ListCaptions(id);
    if (given.kind == Kind::Boolean) {
        return Refuse(ValueRefusalKind::ListBoolean);
    }
    if (given.kind == Kind::Text) {
        const std::string folded = FoldForMatching(given.text);
        for (std::size_t i = 0; i < captions.size(); ++i) {
            if (FoldForMatching(captions[i]) == folded) {
                out.number = static_cast<std::int32_t>(i);
                return std::nullopt;
            }
        }
    }
    if (given.text.empty() || !IsDigits(given.text) || DigitsValue(given.text) >= captions.size()) {
        return Refuse(ValueRefusalKind::ListNoSuchItem);
    }
    out.number = static_cast<std::int32_t>(DigitsValue(given.text));
    return std::nullopt;
}

Refusal TakeFlag(const GivenValue& given, SettingValue& out) {
    if (given.kind == Kind::Boolean) {
        out.on = given.boolean;
        return std::nullopt;
    }
    const std::string word = FoldForMatching(given.text);
    for (const FlagWordPair& pair : FlagWords) {
        if (word == pair.on || word == pair.off) {
            out.on = word == pair.on;
            return std::nullopt;
        }
    }
    return Refuse(ValueRefusalKind::FlagNotOnOff);
}

} // namespace

std::optional<ValueRefusal> TakeGivenValue(SettingId id, const GivenValue& given,
                                           SettingValue& out) {
    switch (LayoutOf(id).encoding) {
    case SettingEncoding::Text:
        return IsPort(id) ? TakePort(id, given, out) : TakeText(id, given, out);
    case SettingEncoding::Word:
        return TakeWord(id, given, out);
    case SettingEncoding::ListPosition:
        return TakeListPosition(id, given, out);
    case SettingEncoding::Flag:
        return TakeFlag(given, out);
    }
    return Refuse(ValueRefusalKind::TextExpected);
}

} // namespace brenvola
