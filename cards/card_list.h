#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/card.h"
#include "cards/card_source.h"
#include "cards/card_state.h"
#include "profile/profile_check.h"

namespace brenvola {

struct CardListOptions {
    // How often the list looks by itself; 0: only when Refresh() asks.
    int lookIntervalMs = 1000;
    // A read that takes longer turns its row Unreadable (timedOut) until it
    // returns; the caller never waits for it.
    int readDeadlineMs = 1500;
    // List the system's removable volumes; off, only folders added by hand.
    bool systemCards = true;
    // The system's volumes; empty: SystemCardSource. Called on the looking thread.
    std::function<std::vector<CardPlace>()> listPlaces;
    // The read of one image; empty: ReadCardImage. Called on a reading
    // thread of its own, which may block (tests block it on purpose).
    std::function<CardImageRead(const std::string& imagePath)> readImage;
};

// The cards present and the state of their BRENVOLA.E2P, kept up to date off
// the caller's thread.
//
// Threading: every public function is called from one thread (the window's),
// returns at once and never waits on a card. A looking thread of the list
// lists the places (the source's volumes, the folders added) and stats each
// card's image (one stat per card per look; a folder without an image one
// more, of the folder); only a file whose stamp changed (size, times,
// inode), or a result that may change by itself (in use, unreadable, written
// in the last seconds), is read again, on a thread of its own with a
// deadline. Results reach the caller as changes: the caller takes them with
// TakeChanges(), e.g. from a timer, or on the changes-ready callback, which
// is called on the list's own thread and must only post to the caller's
// thread (Qt: QMetaObject::invokeMethod with Qt::QueuedConnection).
// Destroying the list never waits for a read that hangs; it waits at most a
// second for a look held up in the system itself (a stat of a medium that
// hangs, which also holds up the other cards' looks until it returns).
class CardList {
public:
    explicit CardList(CardListOptions options = {});
    ~CardList();
    CardList(const CardList&) = delete;
    CardList& operator=(const CardList&) = delete;

    // Called on the list's thread whenever TakeChanges() has something new,
    // and once at once when changes found before it was set wait untaken.
    // The list looks first as soon as it is made.
    void SetChangesReady(std::function<void()> changesReady);

    // The profile the states compare with; nullopt: none open (HasValues).
    // Every card's state is worked out again from what was read, no file
    // read again.
    void SetProfile(std::optional<std::vector<SettingChange>> profile);

    // A folder that stands for a card, UTF-8; it leaves the list by itself
    // when it disappears. False when it is already in the list.
    bool AddFolder(const std::string& folder);
    void RemoveFolder(const std::string& folder);

    // Look now (asynchronously), without waiting for the interval.
    void Refresh();

    // Read this card again at the next look, whatever its stamp (after a
    // write by the window), and look now.
    void Recheck(CardId id);

    // The caller writes this card from now on: it is not read until
    // EndWrite, so that the write's own hold is never taken for another
    // program's; what it left is read then, whatever its stamp.
    void BeginWrite(CardId id);
    void EndWrite(CardId id);

    // What changed since the last call, in order.
    std::vector<CardChange> TakeChanges();

    // The cards as last seen, in the order found.
    std::vector<Card> Cards() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace brenvola
