/*
 * Pins down which texts StrToInt accepts, with their values, and which it refuses, with the exact
 * error message. Two tables drive the loops, and Narrow makes their UTF-16 texts printable in
 * failure messages.
 */
#include "common/errors.h"
#include "common/int_conversion.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace brenvola;

namespace {

// Characters outside ASCII become '#', one for each UTF-16 unit.
std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        out.push_back(c < 0x80 ? static_cast<char>(c) : '#');
    }
    return out;
}

struct GoodCase {
    std::u16string text;
    std::int32_t value;
};

// Hexadecimal covers all 32 bits and wraps: $80000000 is INT_MIN, and -$FFFFFFFF is minus -1, so
// 1. Decimal must fit the signed range.
const GoodCase GoodCases[] = {
    {u"0", 0},
    {u"42", 42},
    {u"007", 7},
    {u"+42", 42},
    {u"-42", -42},
    {u"-0", 0},
    {u"   7", 7},
    {u"  -7", -7},
    {u"65535", 65535},
    {u"2147483647", INT_MAX},
    {u"-2147483648", INT_MIN},
    {u"$FF", 255},
    {u"$ff", 255},
    {u"x10", 16},
    {u"X10", 16},
    {u"0x10", 16},
    {u"0X1f", 31},
    {u"  $A", 10},
    {u"+$A", 10},
    {u"-$1", -1},
    {u"-0x10", -16},
    {u"$7FFFFFFF", INT_MAX},
    {u"$80000000", INT_MIN},
    {u"$FFFFFFFF", -1},
    {u"-$FFFFFFFF", 1},
    {u"$000000001", 1}, // leading zeros carry no value
    {u"0000000000000000000042", 42},
};

TEST(StrToInt, AcceptsEachForm) {
    for (const GoodCase& c : GoodCases) {
        // Catching inside the loop lets the remaining cases run after a refusal.
        try {
            EXPECT_EQ(StrToInt(c.text), c.value) << Narrow(c.text);
        } catch (const EConvertError&) {
            ADD_FAILURE() << "refused \"" << Narrow(c.text) << "\"";
        }
    }
}

// Blanks are allowed only in front of the sign or prefix. $100000000 needs 33 bits and is refused,
// though $000000001 has as many digits.
const std::u16string BadCases[] = {
    u"",
    u" ",
    u"+",
    u"-",
    u"$",
    u"x",
    u"0x",
    u"- 1",
    u"--1",
    u"+-1",
    u"1 ",
    u" 1 2",
    u"12a",
    u"1.0",
    u"1,000",
    u"\t1",
    u"1e3",
    u"$G",
    u"$ 1",
    u"0x-1",
    u"00x1",
    u"$1x",
    u"2147483648",
    u"-2147483649",
    u"99999999999999999999",
    u"$100000000",
    u"0x123456789",
    u"\uFF11", // a fullwidth digit is no digit
    u"65535\u00E7",
};

TEST(StrToInt, RefusesWithTheConversionErrorText) {
    for (const std::u16string& text : BadCases) {
        try {
            const std::int32_t value = StrToInt(text);
            ADD_FAILURE() << "accepted \"" << Narrow(text) << "\" as " << value;
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), u"''" + text + u"'' is not a valid integer value")
                << Narrow(text);
        }
    }
}

// Catching by the base class shows that general handlers receive this error too; the message keeps
// the leading blank.
TEST(StrToInt, ConversionErrorIsAnException) {
    try {
        StrToInt(u" 12ab");
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), u"'' 12ab'' is not a valid integer value");
    }
}

} // namespace
