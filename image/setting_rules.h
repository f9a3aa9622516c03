#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "image/image_layout.h"
#include "image/server_checks.h"

namespace brenvola {

// What a setting is beyond its bytes: how the window shows and accepts it,
// what a field keeps when the user leaves it, and how a save is prepared.
// The window and brenvola-image both call these; neither restates them.

// How the window shows a setting.
struct SettingField {
    SettingId id;
    const char* caption; // the control's accessible name (UTF-8), e.g. "Entrada 1"
    int maxLength;       // characters a field accepts; 0 for lists and the check box
    bool digitsOnly;     // the field takes digits only
    bool secret;         // shown only on request
};

// The settings in the order the window shows them, top to bottom.
extern const std::array<SettingField, SettingCount> WindowFields;
const SettingField& FieldOf(SettingId id);
const char* WindowCaption(SettingId id);
bool IsSecret(SettingId id);
bool IsPort(SettingId id);

// The highest port a field keeps.
constexpr std::int32_t PortCeiling = 65535;

// What a field of the window keeps when the user leaves it. Texts are as the
// field shows them. A text that the integer conversion refuses throws
// EConvertError, as leaving the field does; the field then keeps it.

// A port: an empty text stays empty; a number above 65535 becomes "65535";
// any other number stays exactly as written (leading zeros, blanks, a sign,
// "$1F"): the save stores the text, not the number.
std::u16string PortAfterExit(std::u16string_view text);

// The keep-alive interval in minutes: an empty text or one whose value is 0
// becomes the setting's default; any other number stays as written.
std::u16string KeepAliveAfterExit(std::u16string_view text);

// The relay time in seconds: the same with its own default.
std::u16string RelayTimeAfterExit(std::u16string_view text);

// The rule of whichever setting's field is left; other settings keep the text.
std::u16string TextAfterExit(SettingId id, std::u16string_view text);

// The DNS field lets through only what a dotted IPv4 address is made of,
// plus backspace to correct it. Pasted text is not filtered.
bool DnsKeyAccepted(char16_t key);

// Whether a DNS server's text is four decimal numbers from 0 to 255 joined by
// full stops: an address the device can use.
bool IsDottedIpv4(const std::string& text);

// What a save fills in before its checks: an empty DNS server becomes the
// default one, since the device cannot resolve names without it.
void FillSaveDefaults(SettingValues& values);

// A save as the window makes it: FillSaveDefaults (in values, so that the
// field can show the default even when the save is refused), then the server
// checks; when none fails, the image is erased and the settings
// encoded into it. Returns the failed checks; image is untouched when any
// failed.
std::vector<ServerProblem> PrepareSave(SettingValues& values, std::uint8_t* image);

} // namespace brenvola
