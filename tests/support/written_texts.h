#pragma once

#include <string>

#include "window_texts.h"

namespace brenvola {

// Texts the program shows or stores, written out from what the user sees and
// the device expects (the window's in window_texts.json, the rest here),
// never taken from the program's own constants,
// so that a slip in one of them fails a test. No Qt: the image tests and the
// window tests share them.

namespace Written {
// The image file's four messages, as the window shows them
// (window_texts.json).
using WindowText::Message::CloseError;
using WindowText::Message::OpenError;
using WindowText::Message::ReadError;
using WindowText::Message::WriteError;

// The save's refusal of an incomplete server, without the line break a box
// adds.
inline std::string ServerIncomplete(int server) {
    std::string text = WindowText::Message::ServerIncomplete;
    return text.replace(text.find("%1"), 2, std::to_string(server));
}

// The DNS server a save stores in place of an empty one, and that an
// unterminated DNS field loads as.
constexpr char DefaultDns[] = "208.67.222.222";
} // namespace Written

} // namespace brenvola
