/*
 * Stateless copies between program values and fields of an image buffer, done byte by byte, so a
 * field may start at an odd address.
 */
#include "image/image_codecs.h"

namespace brenvola {

void ImageGetByte(unsigned address, std::uint8_t& out, const std::uint8_t* image) {
    out = image[address];
}

void ImageSetByte(unsigned address, std::uint8_t value, std::uint8_t* image) {
    image[address] = value;
}

void ImageGetWord(unsigned address, std::uint16_t& out, const std::uint8_t* image) {
    // Bytes 0x13, 0x88 give 19 * 256 + 136 = 5000 on any host byte order.
    out = static_cast<std::uint16_t>(image[address] * 256u + image[address + 1]);
}

void ImageSetWord(unsigned address, std::uint16_t value, std::uint8_t* image) {
    image[address] = static_cast<std::uint8_t>(value >> 8);
    image[address + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

bool ImageGetString(unsigned address, char* buffer, std::uint8_t width, const std::uint8_t* image) {
    for (unsigned i = 0; i < width; ++i) {
        buffer[i] = static_cast<char>(image[address + i]);
        // Tested after the copy, so a successful read leaves buffer terminated; after a failure it
        // holds width bytes and no terminator.
        if (image[address + i] == 0) {
            return false;
        }
    }
    return true; // no zero byte within the field: no text
}

bool ImageSetString(unsigned address, const char* text, std::uint8_t width, std::uint8_t* image) {
    for (unsigned i = 0; i < width; ++i) {
        image[address + i] = static_cast<std::uint8_t>(text[i]);
        // Bytes behind the zero keep their old values. With width 4, "5000" fills the field and
        // fails.
        if (text[i] == '\0') {
            return false;
        }
    }
    return true; // cut to the field, unterminated: the next load gives the default
}

} // namespace brenvola
