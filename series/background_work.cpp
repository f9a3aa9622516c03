#include "series/background_work.h"

#include "common/detached_thread.h"

namespace brenvola {

BackgroundWork::BackgroundWork(QObject* receiver) : mailbox_(std::make_shared<Mailbox>()) {
    mailbox_->receiver = receiver;
}

BackgroundWork::~BackgroundWork() {
    std::lock_guard<std::mutex> hold(mailbox_->lock);
    mailbox_->receiver = nullptr;
}

void BackgroundWork::Mailbox::Post(std::function<void()> action) {
    std::lock_guard<std::mutex> hold(lock);
    if (receiver != nullptr) {
        QMetaObject::invokeMethod(receiver, std::move(action), Qt::QueuedConnection);
    }
}

std::function<void(std::function<void()>)> BackgroundWork::Poster() const {
    return [mailbox = mailbox_](std::function<void()> action) { mailbox->Post(std::move(action)); };
}

void BackgroundWork::Start(std::function<std::function<void()>()> job) {
    // Detached: a write held up by a card that hangs must not hold up the
    // program's end either.
    StartDetachedThread([mailbox = mailbox_, job = std::move(job)] { mailbox->Post(job()); });
}

} // namespace brenvola
