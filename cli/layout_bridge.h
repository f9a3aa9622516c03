#pragma once

// The few layout facts the program reads, in one place, so that the rest of
// cli/ does not depend on how the image layer spells them.

#include <string>
#include <vector>

#include "image/image_layout.h"

inline const SettingLayout& LayoutOf(SettingId id) {
    return ImageLayout[id];
}

inline bool IsOn(const SettingValue& value) {
    return value.number != 0;
}
inline void SetOn(SettingValue& value, bool on) {
    value.number = on ? 1 : 0;
}

// The items of a list setting as the window shows them (UTF-8); empty for
// the other settings.
std::vector<std::string> ListCaptions(SettingId id);

// The save's refusal, one line per problem in the window's order, each ending
// in a line feed (UTF-8); empty when the servers are acceptable.
std::string ServerProblems(const SettingValues& values);
