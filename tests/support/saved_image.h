#pragma once

#include <cstdint>
#include <string>

#include "image_bytes.h"

namespace brenvola {

// The settings as a save should store them; ImageOf gives the whole file
// that such a save must leave behind: an erased image with each setting at
// its address, texts followed by their zero byte and nothing else.
struct SavedSettings {
    std::string serv[4], port[4];
    std::string dns, pin, user, senha, apn;
    std::uint16_t ilive = 10;
    std::uint16_t tempoPgm = 1;
    std::uint8_t pgm = 0, e1 = 0, e2 = 0, band = 0;
    std::uint8_t mode = 0x30;
};

ImageBytes ImageOf(const SavedSettings& settings);

} // namespace brenvola
