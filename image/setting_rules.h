#pragma once

#include <string>
#include <string_view>

// What a field of the window keeps when the user leaves it, for the window's
// exit handlers and for brenvola-image alike. Texts are as the field shows
// them. A text that the integer conversion refuses throws EConvertError, as
// leaving the field does; the field then keeps it.

// A port: an empty text stays empty; a number above 65535 becomes "65535";
// any other number stays exactly as written (leading zeros, blanks, a sign,
// "$1F"): the save stores the text, not the number.
std::u16string PortAfterExit(std::u16string_view text);

// The keep-alive interval in minutes: an empty text or one whose value is 0
// becomes "10"; any other number stays as written.
std::u16string KeepAliveAfterExit(std::u16string_view text);

// The relay time in seconds: the same with "1".
std::u16string RelayTimeAfterExit(std::u16string_view text);
