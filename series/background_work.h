#pragma once

#include <QObject>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace brenvola {

// Work off the window's thread, and the way back onto it: a card that hangs
// in the middle of a write holds up that write only, never the window. What
// comes back after the window is gone is dropped.
class BackgroundWork {
public:
    explicit BackgroundWork(QObject* receiver);
    ~BackgroundWork(); // from here on nothing reaches the receiver
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // work runs on a thread of its own; done, with what work returned, on
    // the receiver's thread afterwards.
    template <class Result>
    void Run(std::function<Result()> work, std::function<void(const Result&)> done) {
        Start([work = std::move(work), done = std::move(done)]() -> std::function<void()> {
            auto result = std::make_shared<Result>(work());
            return [done, result] { done(*result); };
        });
    }

    // Waits up to ms for every work started to return (its done may still
    // be on its way to the receiver): true when none runs any more. Callable
    // from any thread; for an end of session that cannot wait for the
    // receiver's events.
    bool WaitUntilIdle(int ms) const;

    // Has action run on the receiver's thread; callable from any thread.
    std::function<void(std::function<void()>)> Poster() const;

private:
    struct Mailbox {
        std::mutex lock;
        QObject* receiver = nullptr; // null once the receiver is going
        void Post(std::function<void()> action);
    };

    void Start(std::function<std::function<void()>()> job);

    struct Running {
        std::mutex lock;
        std::condition_variable idle;
        int count = 0;
    };

    std::shared_ptr<Mailbox> mailbox_;
    std::shared_ptr<Running> running_ = std::make_shared<Running>();
};

} // namespace brenvola
