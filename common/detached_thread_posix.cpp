#include "common/detached_thread.h"

#include <thread>
#include <utility>

namespace brenvola {

void StartDetachedThread(std::function<void()> work) {
    // Detached at once, as on Windows; glibc keeps a thread's record until
    // the thread has exited, whenever it is detached.
    std::thread(std::move(work)).detach();
}

} // namespace brenvola
