// Many short detached threads while every ending thread is held up in the
// system's thread-exit callbacks, as a loaded machine (or Wine) holds them.
// A thread library that puts a thread's record back in its pool when the
// thread is detached after its work returned, while the ending thread's exit
// callback still takes the record for its own, lets two later threads share
// one record: one of them never runs its work, the other runs it without its
// argument, or the program ends. Each work here counts its own run.

#include "common/detached_thread.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace brenvola;

namespace {

// Holds every ending thread in its exit callbacks. Runs before the thread
// library's own callback (.CRT$XLF), which the sections' order decides.
void NTAPI HoldEndingThread(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_DETACH) {
        Sleep(50);
    }
}

} // namespace

extern "C" __attribute__((section(".CRT$XLB"), used))
const PIMAGE_TLS_CALLBACK brenvolaHoldEndingThread = HoldEndingThread;

namespace {

// Several threads start works at once, as the card list's reads and the
// series window's writes do: a start then often comes after its thread's
// work has returned. The works only count (atomically, without a lock or a
// wake-up), so that they end at once. With the thread library's fault one
// round failed 28 times in 30; two rounds make a pass by chance rarer still.
constexpr int Rounds = 2;
constexpr int Starters = 32;
constexpr int WorksEach = 6;
constexpr int Works = Rounds * Starters * WorksEach;
constexpr auto Bound = std::chrono::seconds(60);

struct Tally {
    std::vector<std::atomic<int>> runs = std::vector<std::atomic<int>>(Works);
    std::atomic<int> total{0};
};

} // namespace

TEST(DetachedThreadOnWindows, EveryShortWorkRunsOnceWhileThreadsEndSlowly) {
    auto tally = std::make_shared<Tally>();
    for (int round = 0; round < Rounds; ++round) {
        std::vector<std::thread> starters;
        for (int starter = 0; starter < Starters; ++starter) {
            const int first = (round * Starters + starter) * WorksEach;
            starters.emplace_back([tally, first] {
                for (int i = first; i < first + WorksEach; ++i) {
                    StartDetachedThread([tally, i] {
                        ++tally->runs[static_cast<std::size_t>(i)];
                        ++tally->total;
                    });
                }
            });
        }
        for (std::thread& starter : starters) {
            starter.join();
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + Bound;
    while (tally->total < Works && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string wrong;
    for (int i = 0; i < Works; ++i) {
        const int runs = tally->runs[static_cast<std::size_t>(i)];
        if (runs != 1) {
            wrong += " " + std::to_string(i) + ":" + std::to_string(runs);
        }
    }
    EXPECT_EQ(tally->total, Works);
    EXPECT_TRUE(wrong.empty()) << "works run other than once (work:runs):" << wrong;
}
