#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cards/card_list.h"

namespace brenvola {

// Options for a list of folders standing for cards: no system volumes, and
// looks often enough that a test does not wait long.
CardListOptions FolderCardOptions();

// A CardList whose changes a test waits for, as the window does: every
// change is kept in order, and a wait ends as soon as the list says it has
// something new (or at the deadline).
class WatchedCardList {
public:
    explicit WatchedCardList(CardListOptions options = FolderCardOptions());

    CardList& list() { return list_; }

    // The card at place once it satisfies wanted, or nullopt after timeout.
    std::optional<Card> WaitForCard(const std::string& place,
                                    const std::function<bool(const Card&)>& wanted,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The card at place once its state is kind.
    std::optional<Card> WaitForState(const std::string& place, CardStateKind kind,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // True once no card is at place.
    bool WaitForNoCard(const std::string& place,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Every change taken so far, in order.
    const std::vector<CardChange>& changes();

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    bool news_ = false;
    std::vector<CardChange> changes_;
    CardList list_; // last: it calls back into the members above

    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
};

// The words of a state, for failure messages.
const char* StateName(CardStateKind kind);

} // namespace brenvola
