#include "common/file_size_signal.h"

namespace brenvola {

void IgnoreFileSizeSignal() {
    // A write past a limit fails with an error code on Windows: nothing to do.
}

} // namespace brenvola
