/*
 * Builds configuration images in memory and puts the difference between two of them into words. An
 * image starts as one repeated byte, and the Put functions overwrite it in place. They write
 * through at(), so an address past the end throws std::out_of_range instead of growing the image.
 */
#include "image_bytes.h"

#include <sstream>

namespace brenvola {

ImageBytes FilledImage(std::uint8_t fill) {
    return ImageBytes(DeviceImageSize, fill);
}
ImageBytes ErasedImage() {
    return FilledImage(DeviceErasedByte);
}
ImageBytes ZeroImage() {
    return FilledImage(0x00);
}

void PutBytes(ImageBytes& image, unsigned address, const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        image.at(address + i) = static_cast<std::uint8_t>(bytes[i]);
    }
}

void PutText(ImageBytes& image, unsigned address, const std::string& text) {
    PutBytes(image, address, text);
    // An empty text still writes this one byte.
    image.at(address + text.size()) = 0x00;
}

void PutWord(ImageBytes& image, unsigned address, std::uint16_t value) {
    // High byte first: 7000 is 0x1B58, stored as 0x1B and then 0x58.
    image.at(address) = static_cast<std::uint8_t>(value >> 8);
    image.at(address + 1) = static_cast<std::uint8_t>(value & 0xFF);
}

namespace {

// Whose byte an address is in the device's memory map: a bad byte in a free
// range most often belongs to a setting the map has not been taught.
std::string OwnerOf(unsigned address) {
    for (const DeviceSetting& setting : DeviceSettings) {
        if (address >= setting.address && address < setting.address + setting.width) {
            return setting.name;
        }
    }
    return "free in tests/support/device_memory.json";
}

} // namespace

std::string FirstDifference(const ImageBytes& expected, const ImageBytes& actual) {
    std::ostringstream text;
    // A size mismatch does not end the comparison; the bytes both images have are still searched.
    if (expected.size() != actual.size()) {
        text << "size " << actual.size() << ", expected " << expected.size() << "; ";
    }
    for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
        if (expected[i] != actual[i]) {
            // The index is written before std::hex and so is decimal; the int casts make the bytes
            // print as numbers, not characters.
            text << "byte " << i << " (" << OwnerOf(static_cast<unsigned>(i)) << ") is 0x"
                 << std::hex << int(actual[i]) << ", expected 0x" << int(expected[i]);
            return text.str();
        }
    }
    return text.str().empty() ? "identical" : text.str();
}

} // namespace brenvola
