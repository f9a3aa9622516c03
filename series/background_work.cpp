/*
 * Runs each job on a detached thread of its own and queues what it hands back onto the receiver's
 * thread. Start counts the job, runs it, uncounts it and posts its result through the Mailbox. The
 * thread holds the Mailbox and the Running count by shared pointer, never this object, so it may
 * outlive it.
 */
#include "series/background_work.h"

#include "common/detached_thread.h"

#include <chrono>

namespace brenvola {

BackgroundWork::BackgroundWork(QObject* receiver) : mailbox_(std::make_shared<Mailbox>()) {
    mailbox_->receiver = receiver;
}

BackgroundWork::~BackgroundWork() {
    // Waits out a Post under way; any later one finds null and drops its action.
    std::lock_guard<std::mutex> hold(mailbox_->lock);
    mailbox_->receiver = nullptr;
}

void BackgroundWork::Mailbox::Post(std::function<void()> action) {
    std::lock_guard<std::mutex> hold(lock);
    if (receiver != nullptr) {
        // Queued even from the receiver's own thread: run directly, an action that posts again
        // would lock this mutex twice.
        QMetaObject::invokeMethod(receiver, std::move(action), Qt::QueuedConnection);
    }
}

bool BackgroundWork::WaitUntilIdle(int ms) const {
    std::unique_lock<std::mutex> hold(running_->lock);
    return running_->idle.wait_for(hold, std::chrono::milliseconds(ms),
                                   [this] { return running_->count == 0; });
}

std::function<void(std::function<void()>)> BackgroundWork::Poster() const {
    // Holds the mailbox, not this, so the poster may still be called after this object is gone.
    return [mailbox = mailbox_](std::function<void()> action) { mailbox->Post(std::move(action)); };
}

void BackgroundWork::Start(std::function<std::function<void()>()> job) {
    // Detached: a write held up by a card that hangs must not hold up the
    // program's end either.
    {
        std::lock_guard<std::mutex> hold(running_->lock);
        // Counted before the thread exists, so a WaitUntilIdle right after Start cannot see 0.
        ++running_->count;
    }
    StartDetachedThread([mailbox = mailbox_, running = running_, job = std::move(job)] {
        std::function<void()> done = job();
        {
            std::lock_guard<std::mutex> hold(running->lock);
            --running->count;
        }
        running->idle.notify_all();
        mailbox->Post(std::move(done));
    });
}

} // namespace brenvola
