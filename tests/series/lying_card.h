#pragma once

#include <cstdint>
#include <string>

// The test program is linked with --wrap=fsync: a card that takes every
// write and its sync, and then holds another byte at one place, as a failing
// medium or a file system that lies does. Only files whose name ends in
// suffix lie, while the object lives.
class LyingCard {
public:
    LyingCard(const std::string& suffix, long offset, std::uint8_t byte);
    ~LyingCard();
    bool Lied() const;
};
