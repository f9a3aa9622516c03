#include "common/dll_search.h"

namespace brenvola {

// Shared objects are found through the run path and the system's folders,
// never through the current folder.
void HardenDllSearch() {}

} // namespace brenvola
