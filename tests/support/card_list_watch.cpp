/*
 * Lets a test block until a CardList reaches a wanted state. The list's changes-ready callback
 * raises news_ under mutex_ and wakes ready_; WaitUntil moves the pending changes into changes_,
 * tests its condition, then sleeps until the next callback or the deadline. The waits for a card,
 * a state or an empty place differ only in the condition they hand to WaitUntil. Only news_ is
 * guarded by mutex_: changes_ is filled without a lock, so the waits and changes() belong on one
 * thread.
 */
#include "card_list_watch.h"

namespace brenvola {

CardListOptions FolderCardOptions() {
    CardListOptions options;
    options.systemCards = false;
    options.lookIntervalMs = 50;
    options.readDeadlineMs = 300;
    return options;
}

WatchedCardList::WatchedCardList(CardListOptions options) : list_(std::move(options)) {
    // Capturing this is sound because the mutex member keeps the object from being copied or
    // moved.
    list_.SetChangesReady([this] {
        std::lock_guard<std::mutex> guard(mutex_);
        news_ = true;
        ready_.notify_all();
    });
}

bool WatchedCardList::WaitUntil(const std::function<bool()>& done,
                                std::chrono::milliseconds timeout) {
    // Fixed once outside the loop, so a steady stream of changes cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        for (CardChange& change : list_.TakeChanges()) {
            changes_.push_back(std::move(change));
        }
        if (done()) {
            return true;
        }
        // A callback that ran since the changes were taken has left news_ true, so the wait below
        // returns at once instead of sleeping through it.
        std::unique_lock<std::mutex> lock(mutex_);
        if (!ready_.wait_until(lock, deadline, [this] { return news_; })) {
            // Released before calling into the list again, because its callback takes the same
            // mutex. News arriving right at the deadline still gets one last look.
            lock.unlock();
            for (CardChange& change : list_.TakeChanges()) {
                changes_.push_back(std::move(change));
            }
            return done();
        }
        // Cleared with the lock held and before the next TakeChanges, so a later callback raises
        // it again.
        news_ = false;
    }
}

std::optional<Card> WatchedCardList::WaitForCard(const std::string& place,
                                                 const std::function<bool(const Card&)>& wanted,
                                                 std::chrono::milliseconds timeout) {
    std::optional<Card> found;
    WaitUntil(
        [&] {
            for (const Card& card : list_.Cards()) {
                if (card.place == place && wanted(card)) {
                    // Copied at the moment it matches, so the caller gets the very card that met
                    // the condition, not one looked up again later.
                    found = card;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

std::optional<Card> WatchedCardList::WaitForState(const std::string& place, CardStateKind kind,
                                                  std::chrono::milliseconds timeout) {
    return WaitForCard(
        place, [kind](const Card& card) { return card.state.kind == kind; }, timeout);
}

bool WatchedCardList::WaitForNoCard(const std::string& place, std::chrono::milliseconds timeout) {
    return WaitUntil(
        [&] {
            for (const Card& card : list_.Cards()) {
                if (card.place == place) {
                    return false;
                }
            }
            return true;
        },
        timeout);
}

const std::vector<CardChange>& WatchedCardList::changes() {
    for (CardChange& change : list_.TakeChanges()) {
        changes_.push_back(std::move(change));
    }
    // This is the member itself: a later wait or call may append to it and invalidate iterators
    // the caller holds.
    return changes_;
}

const char* StateName(CardStateKind kind) {
    switch (kind) {
    case CardStateKind::Reading:
        return "Reading";
    case CardStateKind::NoImage:
        return "NoImage";
    case CardStateKind::Erased:
        return "Erased";
    case CardStateKind::SameAsProfile:
        return "SameAsProfile";
    case CardStateKind::Differs:
        return "Differs";
    case CardStateKind::HasValues:
        return "HasValues";
    case CardStateKind::NotAnImage:
        return "NotAnImage";
    case CardStateKind::ReadOnly:
        return "ReadOnly";
    case CardStateKind::InUse:
        return "InUse";
    case CardStateKind::Unreadable:
        return "Unreadable";
    case CardStateKind::NoCard:
        return "NoCard";
    }
    return "?";
}

} // namespace brenvola
