#pragma once

#include <string>

namespace brenvola {

// Asks for a card's BRENVOLA.E2P with the system's open dialog, which shows
// only files of that name and starts at the first removable drive that holds
// a medium (the dialog's own choice when there is none). The name is filled
// in, so that a folder without an image can be chosen too (the file need not
// exist). The full path chosen, or empty when the user cancelled.
std::wstring ChooseCardImage();

} // namespace brenvola
