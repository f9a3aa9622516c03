#include "common/dll_search.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace brenvola {

void HardenDllSearch() {
    // Loads by bare name: the program's folder, System32 and folders added
    // with AddDllDirectory, never the current folder or PATH.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    // Loads that ask for the classic search order (LoadLibraryEx with
    // LOAD_WITH_ALTERED_SEARCH_PATH) still skip the current folder.
    SetDllDirectoryW(L"");
}

} // namespace brenvola
