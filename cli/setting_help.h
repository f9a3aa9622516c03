#pragma once

// What brenvola-image tells of its settings in set --help, the manual and
// the completion: all of it from the settings table and the window's rules.

#include <string>
#include <vector>

#include "image/image_layout.h"

namespace brenvola {

// Settings told together, in the window's order: a numbered run such as
// Serv0 to Serv3 whose captions count alike ("Servidor 1" to "Servidor 4")
// and whose values are alike, or one setting alone.
struct SettingGroup {
    std::vector<SettingId> ids;
    // "Serv0 .. Serv3", "E1, E2", "Dns" (with the given range mark).
    std::string Names(const char* range = " .. ") const;
    // "Servidor 1 .. 4", "Entrada 1, 2", "Servidor DNS".
    std::string Captions() const;
};
std::vector<SettingGroup> SettingGroups();

// What a setting takes, in English: "text, up to 40 characters",
// "1 to 99; empty or 0 becomes 10", a list's items, a flag's words.
std::string SettingValuesText(SettingId id);

// The words of a list or flag a value completes to, in order; none for the
// other settings.
std::vector<std::string> SettingValueWords(SettingId id);

// The footer of set --help: every setting and what it takes.
std::string SetHelpFooter();

} // namespace brenvola
