#pragma once

#include <string>

#include "cards/card_state.h"

namespace brenvola {

// Reads a card's image without changing it and without waiting for another
// holder: the image's hold is tried once (another run's hold or a program
// that does not share the file: inUse), the file is opened for writing only
// to learn whether it may be written, and a FIFO or a device is refused
// without a byte read. May block on a medium that hangs: CardList calls it
// off the caller's thread.
CardImageRead ReadCardImage(const std::string& imagePath);

} // namespace brenvola
