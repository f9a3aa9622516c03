#include "window/image_in_use.h"

namespace brenvola {

// Locks on POSIX are advisory: no other program's open or lock keeps a read
// of the image from succeeding, so a failed read always means it is gone.
bool ImageInUseElsewhere(const char*) {
    return false;
}

} // namespace brenvola
