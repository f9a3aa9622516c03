#include "common/detached_thread.h"

#include <chrono>
#include <future>
#include <thread>
#include <utility>

namespace brenvola {

namespace {

constexpr auto StartBound = std::chrono::milliseconds(500);

} // namespace

void StartDetachedThread(std::function<void()> work) {
    std::promise<void> running;
    std::future<void> started = running.get_future();
    std::thread thread([running = std::move(running), work = std::move(work)]() mutable {
        running.set_value();
        work();
    });
    // A thread that does not start within the bound is detached all the
    // same: its caller is held up half a second at most.
    started.wait_for(StartBound);
    thread.detach();
}

} // namespace brenvola
