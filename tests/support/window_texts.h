#pragma once

// The window's texts as the tests expect them: the window's title, each
// field's caption (what a screen reader announces for its control; Caption
// lists the fields in the window's order, top to bottom), the
// labels and buttons by name, the items of the relay and input lists and the
// messages its boxes show. Written out in window_texts.json from what the
// user sees, never taken from the program's own tables, so that a slip in
// one of them fails a test; the end-to-end tests read the same file. No Qt:
// the image, brenvola-image and window tests share it.

#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

#include "device_memory_map.h"
#include "window_texts_data.h" // WindowText::Caption, Label, Button, List, Message, All

namespace brenvola {

// The text of a group (WindowText::All::Caption, ::Label...) under a key, or
// null when the group has none.
template <std::size_t N>
const char* TextUnder(const WindowText::NamedText (&group)[N], std::string_view key) {
    for (const WindowText::NamedText& entry : group) {
        if (key == entry.key) {
            return entry.text;
        }
    }
    return nullptr;
}

// What the window's field of a setting must be: its caption from
// window_texts.json, its length from the setting's width in
// device_memory.json (a text keeps its last byte for the zero), and the few
// rules the two files cannot say, written out below. A setting not named
// in them is a text that takes any character and is shown.
struct ExpectedField {
    const char* caption; // null: window_texts.json has none under Caption
    int maxLength;       // -1: a number field that NumberFieldDigits does not list
    bool digitsOnly;
    bool secret;
};

namespace ExpectedFieldRules {
// A number field takes as many digits as its highest value has.
constexpr std::pair<const char*, int> NumberFieldDigits[] = {{"Ilive", 2}, {"TempoPgm", 3}};
// Texts that take digits only (a number field always does).
constexpr const char* DigitsOnlyTexts[] = {"Port0", "Port1", "Port2", "Port3", "Pin"};
// Settings shown only on request.
constexpr const char* Secrets[] = {"Pin", "Senha"};

template <typename List> bool Lists(const List& list, const char* name) {
    for (const auto& entry : list) {
        if (std::strcmp(entry, name) == 0) {
            return true;
        }
    }
    return false;
}
} // namespace ExpectedFieldRules

inline ExpectedField ExpectedFieldOf(const DeviceSetting& setting) {
    namespace R = ExpectedFieldRules;
    ExpectedField field{TextUnder(WindowText::All::Caption, setting.name), 0, false,
                        R::Lists(R::Secrets, setting.name)};
    switch (setting.stored) {
    case Stored::Text:
        field.maxLength = static_cast<int>(setting.width) - 1;
        field.digitsOnly = R::Lists(R::DigitsOnlyTexts, setting.name);
        break;
    case Stored::Word:
        field.maxLength = -1;
        for (const auto& [name, digits] : R::NumberFieldDigits) {
            field.maxLength = std::strcmp(name, setting.name) == 0 ? digits : field.maxLength;
        }
        field.digitsOnly = true;
        break;
    case Stored::ListPosition:
    case Stored::Flag:
        break;
    }
    return field;
}

} // namespace brenvola
