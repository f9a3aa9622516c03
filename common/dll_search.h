#pragma once

namespace brenvola {

// Keeps every DLL the program loads from now on to the program's own folder
// and the system's: never from the current folder, which for the window is
// the card. Each program calls it as its first act. Nothing to do on systems
// without a DLL search path.
void HardenDllSearch();

} // namespace brenvola
