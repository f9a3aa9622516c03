// libFuzzer target over everything that turns untrusted bytes into settings:
// the image decode and encode, the Windows-1252 conversion and the integer
// conversion. Any input is first an image (cut or padded to 2048 bytes),
// then 8-bit text, then UTF-16 text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "common/int_conversion.h"
#include "common/text8bit.h"
#include "image/image_codecs.h"
#include "image/image_file.h"
#include "image/image_layout.h"

using namespace brenvola;

namespace {

SettingId IdAt(int i) {
    return static_cast<SettingId>(i);
}

[[noreturn]] void Fail(const char* what, int setting = -1) {
    if (setting >= 0) {
        std::fprintf(stderr, "fuzz check failed: %s (setting %s)\n", what,
                     ImageLayout[setting].name);
    } else {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
    }
    std::abort();
}

void Check(bool condition, const char* what, int setting = -1) {
    if (!condition) {
        Fail(what, setting);
    }
}

bool SameValues(const SettingValues& a, const SettingValues& b, int& differing) {
    for (int i = 0; i < static_cast<int>(SettingCount); ++i) {
        const bool same = ImageLayout[i].encoding == SettingEncoding::Text
                              ? a[IdAt(i)].text == b[IdAt(i)].text
                          : ImageLayout[i].encoding == SettingEncoding::Flag
                              ? a[IdAt(i)].on == b[IdAt(i)].on
                              : a[IdAt(i)].number == b[IdAt(i)].number;
        if (!same) {
            differing = i;
            return false;
        }
    }
    return true;
}

// Every decoded value is one the window can show: texts fit their fields,
// numbers and list positions lie in their ranges.
void CheckInRange(const SettingValues& values) {
    for (int i = 0; i < static_cast<int>(SettingCount); ++i) {
        const SettingLayout& row = ImageLayout[i];
        const SettingValue& value = values[IdAt(i)];
        switch (row.encoding) {
        case SettingEncoding::Text:
            Check(value.text.size() < row.width, "decoded text longer than its field", i);
            Check(value.text.find('\0') == std::string::npos, "decoded text holds a zero byte", i);
            break;
        case SettingEncoding::Word:
        case SettingEncoding::ListPosition:
            Check(value.number >= row.lowest && value.number <= row.highest,
                  "decoded number out of range", i);
            break;
        case SettingEncoding::Flag:
            break;
        }
    }
}

// The bytes that no setting owns, and those after a text's zero byte, are
// 0xFF after an encode.
void CheckErasedElsewhere(const SettingValues& values, const std::vector<std::uint8_t>& image) {
    std::vector<bool> owned(ImageSize, false);
    for (int i = 0; i < static_cast<int>(SettingCount); ++i) {
        const SettingLayout& row = ImageLayout[i];
        std::size_t used = row.width;
        if (row.encoding == SettingEncoding::Text) {
            used = values[IdAt(i)].text.size() + 1;
        }
        for (std::size_t k = 0; k < used; ++k) {
            owned[row.address + k] = true;
        }
    }
    for (std::size_t a = 0; a < ImageSize; ++a) {
        Check(owned[a] || image[a] == 0xFF, "encode left a free byte that is not 0xFF");
    }
}

void FuzzImage(const std::uint8_t* data, std::size_t size) {
    // Exactly ImageSize bytes on the heap, so that AddressSanitizer sees any
    // access past the end of the image.
    std::vector<std::uint8_t> image(ImageSize, 0xFF);
    std::memcpy(image.data(), data, size < ImageSize ? size : ImageSize);

    const SettingValues decoded = ImageDecodeSettings(image.data());
    CheckInRange(decoded);

    std::vector<std::uint8_t> encoded(ImageSize, 0x00);
    ImageEncodeSettings(decoded, encoded.data());
    CheckErasedElsewhere(decoded, encoded);

    const SettingValues again = ImageDecodeSettings(encoded.data());
    int differing = -1;
    Check(SameValues(decoded, again, differing), "decode(encode(decode(image))) != decode(image)",
          differing);

    // A saved image is a fixed point: saving what it loads as gives it back.
    std::vector<std::uint8_t> reencoded(ImageSize, 0x00);
    ImageEncodeSettings(again, reencoded.data());
    Check(reencoded == encoded, "encode is not stable on a saved image");
}

// Settings built from the input (as a save builds them from the controls,
// any text and any number): an encode followed by a decode keeps what fits
// and gives defaults for the rest.
void FuzzEncode(const std::uint8_t* data, std::size_t size) {
    SettingValues values;
    std::size_t at = 0;
    for (int i = 0; i < static_cast<int>(SettingCount); ++i) {
        const SettingLayout& row = ImageLayout[i];
        if (row.encoding == SettingEncoding::Text) {
            const std::size_t length = at < size ? data[at++] % (row.width + 2) : 0;
            for (std::size_t k = 0; k < length && at < size; ++k) {
                values[IdAt(i)].text.push_back(static_cast<char>(data[at++]));
            }
        } else if (row.encoding == SettingEncoding::Flag) {
            values[IdAt(i)].on = at < size && (data[at++] & 1) != 0;
        } else {
            // Any 32-bit number, as a field's integer conversion may give.
            std::uint32_t number = 0;
            for (int k = 0; k < 4 && at < size; ++k) {
                number = number << 8 | data[at++];
            }
            values[IdAt(i)].number = static_cast<std::int32_t>(number);
        }
    }

    std::vector<std::uint8_t> image(ImageSize, 0x00);
    ImageEncodeSettings(values, image.data());
    const SettingValues decoded = ImageDecodeSettings(image.data());
    CheckInRange(decoded);

    for (int i = 0; i < static_cast<int>(SettingCount); ++i) {
        const SettingLayout& row = ImageLayout[i];
        const std::string& text = values[IdAt(i)].text;
        switch (row.encoding) {
        case SettingEncoding::Text: {
            // The zero byte ends the stored text early; a text that does not
            // fit is stored unterminated and reads back as the default.
            const std::string stored = text.substr(0, text.find('\0'));
            if (stored.size() < row.width) {
                Check(decoded[IdAt(i)].text == stored, "a text that fits did not survive", i);
            } else {
                Check(decoded[IdAt(i)].text == (row.defaultText ? row.defaultText : ""),
                      "a cut text did not load as default", i);
            }
            break;
        }
        case SettingEncoding::Word: {
            const int n = values[IdAt(i)].number & 0xFFFF;
            const bool kept = n >= row.lowest && n <= row.highest;
            Check(decoded[IdAt(i)].number == (kept ? n : row.defaultNumber), "word round trip", i);
            break;
        }
        case SettingEncoding::ListPosition: {
            const int stored = values[IdAt(i)].number & 0xFF;
            const bool kept = stored >= row.lowest && stored <= row.highest;
            Check(decoded[IdAt(i)].number == (kept ? stored : row.defaultNumber),
                  "list position round trip", i);
            Check(image[row.address] == stored, "list position not stored as its low byte", i);
            break;
        }
        case SettingEncoding::Flag:
            Check(image[row.address] == (values[IdAt(i)].on ? FlagOn : FlagOff), "flag byte", i);
            Check(decoded[IdAt(i)].on == values[IdAt(i)].on, "flag round trip", i);
            break;
        }
    }
}

void FuzzText8bit(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string wide = FromCp1252(bytes);
    Check(wide.size() == bytes.size(), "FromCp1252 changed the number of characters");
    Check(ToCp1252(wide) == bytes, "a byte string did not survive FromCp1252 then ToCp1252");

    // Arbitrary UTF-16: one byte per character, '?' where there is no
    // Windows-1252 form, and every other byte converts back to its character.
    std::u16string text;
    for (std::size_t k = 0; k + 1 < size; k += 2) {
        text.push_back(static_cast<char16_t>(data[k] | data[k + 1] << 8));
    }
    const std::string narrow = ToCp1252(text);
    std::size_t characters = 0;
    for (std::size_t k = 0; k < text.size(); ++k, ++characters) {
        const bool pair = text[k] >= 0xD800 && text[k] < 0xDC00 && k + 1 < text.size() &&
                          text[k + 1] >= 0xDC00 && text[k + 1] < 0xE000;
        if (pair) {
            ++k;
        }
    }
    Check(narrow.size() == characters, "ToCp1252 did not give one byte per character");
    const std::u16string back = FromCp1252(narrow);
    for (std::size_t k = 0, c = 0; k < text.size(); ++k, ++c) {
        const bool pair = text[k] >= 0xD800 && text[k] < 0xDC00 && k + 1 < text.size() &&
                          text[k + 1] >= 0xDC00 && text[k + 1] < 0xE000;
        if (narrow[c] != '?') {
            Check(!pair && back[c] == text[k], "ToCp1252 gave a byte for another character");
        }
        if (pair) {
            ++k;
        }
    }
}

// Plain decimal: blanks, an optional sign, ASCII digits and nothing else.
// The outer optional is empty for any other text (no answer); the inner one
// is empty when the text must be refused.
std::optional<std::optional<std::int32_t>> ReferenceDecimal(std::u16string_view text) {
    std::size_t k = 0;
    while (k < text.size() && text[k] == u' ') {
        ++k;
    }
    bool negative = false;
    if (k < text.size() && (text[k] == u'+' || text[k] == u'-')) {
        negative = text[k++] == u'-';
    }
    // Blanks only, or a sign without digits, is no number.
    if (k == text.size()) {
        return std::optional<std::int32_t>();
    }
    long long value = 0;
    bool overflow = false;
    for (; k < text.size(); ++k) {
        if (text[k] < u'0' || text[k] > u'9') {
            return std::nullopt;
        }
        value = value * 10 + (text[k] - u'0');
        if (value > 2147483648LL) {
            overflow = true;
            value = 2147483648LL;
        }
    }
    if (negative) {
        value = -value;
    }
    if (overflow || value > 2147483647LL || value < -2147483648LL) {
        return std::optional<std::int32_t>();
    }
    return std::optional<std::int32_t>(static_cast<std::int32_t>(value));
}

void FuzzStrToIntOn(std::u16string_view text) {
    const auto reference = ReferenceDecimal(text);
    try {
        const std::int32_t value = StrToInt(text);
        if (reference) {
            Check(reference->has_value(), "StrToInt accepted a decimal out of range");
            Check(**reference == value, "StrToInt differs from the decimal reference");
        }
    } catch (const EConvertError& error) {
        const std::u16string expected =
            u"''" + std::u16string(text) + u"'' is not a valid integer value";
        Check(error.Message() == expected, "EConvertError message");
        if (reference) {
            Check(!reference->has_value(), "StrToInt refused a decimal in range");
        }
    }
    // Anything else thrown escapes to libFuzzer as an uncaught exception.
}

void FuzzStrToInt(const std::uint8_t* data, std::size_t size) {
    // As Latin-1 characters, which keeps most inputs near the grammar...
    std::u16string latin;
    for (std::size_t k = 0; k < size; ++k) {
        latin.push_back(static_cast<char16_t>(data[k]));
    }
    FuzzStrToIntOn(latin);
    // ...and as raw UTF-16 code units, surrogates and all.
    std::u16string wide;
    for (std::size_t k = 0; k + 1 < size; k += 2) {
        wide.push_back(static_cast<char16_t>(data[k] | data[k + 1] << 8));
    }
    FuzzStrToIntOn(wide);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzImage(data, size);
    FuzzEncode(data, size);
    FuzzText8bit(data, size);
    FuzzStrToInt(data, size);
    return 0;
}
