#pragma once

// A profile's JSON as brenvola-image show --json prints it: every setting of
// the device's memory map in address order, each with the value a test gives
// it (a text not given is empty), the secrets only when asked. No Qt.

#include <gtest/gtest.h>
#include <string>
#include <utility>

#include "device_memory_map.h"
#include "window_texts.h"

namespace brenvola {

// values: name and JSON value pairs; where: the file and list a setting not
// given must be added to, for the failure's words.
template <class Values>
std::string ProfileJsonOf(const Values& values, const std::string& where, bool secrets = true) {
    std::string json = "{";
    const char* separator = "\n";
    for (const DeviceSetting& setting : DeviceSettings) {
        if (ExpectedFieldOf(setting).secret && !secrets) {
            continue;
        }
        const char* value = setting.stored == Stored::Text ? "\"\"" : nullptr;
        for (const auto& [name, given] : values) {
            value = std::string(name) == setting.name ? given : value;
        }
        if (value == nullptr) {
            ADD_FAILURE() << where << ": give " << setting.name << " its value";
            value = "?";
        }
        json += separator + std::string("  \"") + setting.name + "\": " + value;
        separator = ",\n";
    }
    return json + "\n}\n";
}

} // namespace brenvola
