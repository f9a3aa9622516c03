#pragma once

#include <cstddef>
#include <cstdint>

namespace brenvola {

// The device's configuration memory as its file holds it: ImageSize bytes in
// address order, no header, no checksum.
constexpr std::size_t ImageSize = 2048;

// The byte of an erased memory: a blank card's image is ImageSize of them.
constexpr std::uint8_t ErasedByte = 0xFF;

} // namespace brenvola
