#include "common/detached_thread.h"

#include <future>
#include <thread>
#include <utility>

namespace brenvola {

void StartDetachedThread(std::function<void()> work) {
    std::promise<void> running;
    std::future<void> started = running.get_future();
    std::thread thread([running = std::move(running), work = std::move(work)]() mutable {
        running.set_value();
        work();
    });
    started.wait();
    thread.detach();
}

} // namespace brenvola
