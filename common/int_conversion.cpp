/*
 * Parses in one pass with a single index: blanks, sign, prefix, then digits up to the end of the
 * text. The prefix picks the hexadecimal or decimal loop, and each has its own range rule. Every
 * refusal goes through Fail, which throws, so a returned number is a complete, accepted one.
 */
#include "common/int_conversion.h"

#include "common/errors.h"

#include <string>

namespace brenvola {

namespace {

[[noreturn]] void Fail(std::u16string_view text) {
    // Two apostrophes on each side, not a double quote: the fuzz target compares the whole
    // message.
    std::u16string message = u"''";
    message += text;
    message += u"'' is not a valid integer value";
    throw EConvertError(std::move(message));
}

int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

bool IsDecimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

std::int32_t StrToInt(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ') {
        ++i;
    }

    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    bool hex = false;
    // A lone "0" matches neither prefix form and stays a decimal digit.
    if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        i += 1;
    } else if (i + 1 < text.size() && text[i] == u'0' &&
               (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }

    if (i == text.size()) {
        Fail(text); // nothing after blanks, sign or prefix
    }

    // Accumulate in 64 bits and stop as soon as the value leaves the range.
    std::uint64_t value = 0;
    if (hex) {
        for (; i < text.size(); ++i) {
            const int digit = HexDigitValue(text[i]);
            if (digit < 0) {
                Fail(text);
            }
            value = value * 16 + static_cast<std::uint64_t>(digit);
            // Tests the value, not the digit count, so leading zeros are free: "$0000000001" gives
            // 1.
            if (value > 0xFFFFFFFFull) {
                Fail(text);
            }
        }
        // A 32-bit pattern; a sign negates it with wrap-around.
        auto pattern = static_cast<std::uint32_t>(value);
        // "$FFFFFFFF" gives -1, and "-$FFFFFFFF" gives 1.
        if (negative) {
            pattern = 0u - pattern;
        }
        return static_cast<std::int32_t>(pattern);
    }

    // The negative side reaches one further: "-2147483648" passes, "2147483648" is refused.
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    for (; i < text.size(); ++i) {
        if (!IsDecimalDigit(text[i])) {
            Fail(text);
        }
        value = value * 10 + static_cast<std::uint64_t>(text[i] - u'0');
        if (value > limit) {
            Fail(text);
        }
    }
    if (negative) {
        // Negated as unsigned, because 2147483648 has no positive signed 32-bit form.
        return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value));
    }
    return static_cast<std::int32_t>(value);
}

} // namespace brenvola
