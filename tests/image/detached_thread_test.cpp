#include "common/detached_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

using namespace brenvola;

namespace {

constexpr auto Bound = std::chrono::seconds(5);

} // namespace

TEST(DetachedThread, ReturnsWhileTheWorkIsHeldUpAndTheWorkStillEnds) {
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> workEnded = ended->get_future();

    // Started from a helper, so that a start that waits for the work fails
    // the test instead of holding it up.
    std::future<void> started = std::async(std::launch::async, [released, ended] {
        StartDetachedThread([released, ended] {
            released.wait();
            ended->set_value();
        });
    });
    const bool returned = started.wait_for(Bound) == std::future_status::ready;
    EXPECT_TRUE(returned) << "the start waited for the work";
    EXPECT_EQ(workEnded.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);

    release->set_value();
    EXPECT_EQ(workEnded.wait_for(Bound), std::future_status::ready) << "the work never ended";
}
