#include "common/detached_thread.h"

#include <windows.h>

#include <process.h>

#include <cerrno>
#include <memory>
#include <system_error>
#include <utility>

namespace brenvola {

namespace {

// The thread's own copy of the work, freed when the work ends. noexcept: an
// exception that escapes the work ends the program, as with std::thread.
unsigned __stdcall RunWork(void* argument) noexcept {
    std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(argument));
    (*work)();
    return 0;
}

} // namespace

void StartDetachedThread(std::function<void()> work) {
    // A system thread whose handle is closed at once, instead of a
    // winpthreads thread detached later: nothing in the thread library keeps
    // a record of it that a detach could hand out twice.
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    const std::uintptr_t thread = _beginthreadex(nullptr, 0, RunWork, owned.get(), 0, nullptr);
    if (thread == 0) {
        throw std::system_error(errno, std::generic_category(), "_beginthreadex");
    }
    owned.release();
    CloseHandle(reinterpret_cast<HANDLE>(thread));
}

} // namespace brenvola
