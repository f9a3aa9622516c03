#pragma once

// The device's configuration memory map, written out from the device's
// documentation in device_memory.json rather than taken from the program's
// own layout table, so that a slip in the table shows up as a test failure.
// The end-to-end and Windows tests read the same file. No Qt: the image
// tests and the window tests share it.

#include <cstddef>

namespace brenvola {

enum class Stored { Text, Word, ListPosition, Flag };

struct DeviceSetting {
    const char* name;
    unsigned address;
    unsigned width;
    Stored stored;
};

// Bytes that belong to no setting, first and last.
struct FreeRange {
    unsigned first;
    unsigned last;
};

} // namespace brenvola

#include "device_memory_data.h" // Address::, DeviceSettings, FreeRanges

namespace brenvola {
constexpr std::size_t DeviceSettingCount = sizeof DeviceSettings / sizeof DeviceSettings[0];
// The free bytes after the last setting, to the image's end.
constexpr FreeRange LastFreeRange = FreeRanges[sizeof FreeRanges / sizeof FreeRanges[0] - 1];
} // namespace brenvola
