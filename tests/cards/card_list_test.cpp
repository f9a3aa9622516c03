// The card list over folders standing for cards: cards coming and going,
// what it reads and when, and a caller that never waits on a card.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "card_list_watch.h"
#include "card_test_support.h"
#include "cards/card_image_read.h"
#include "image/image_hold.h"
#include "image_bytes.h"
#include "work_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using namespace brenvola;
using Clock = std::chrono::steady_clock;

namespace {

// How long a call of the caller's thread may take at most.
constexpr auto CallerBound = std::chrono::milliseconds(100);

// The real read, counted.
struct CountedReads {
    std::shared_ptr<std::atomic<int>> count = std::make_shared<std::atomic<int>>(0);

    CardListOptions Options() const {
        CardListOptions options = FolderCardOptions();
        options.readImage = [count = count](const std::string& path) {
            ++*count;
            return ReadCardImage(path);
        };
        return options;
    }
};

// A read of one path that blocks until released, as a card reader that hangs.
struct BlockedRead {
    std::string blockedPath;
    std::shared_ptr<std::promise<void>> release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    std::shared_ptr<std::promise<void>> entered = std::make_shared<std::promise<void>>();
    std::shared_ptr<std::atomic<bool>> once = std::make_shared<std::atomic<bool>>(false);

    CardListOptions Options() const {
        CardListOptions options = FolderCardOptions();
        options.readImage = [*this](const std::string& path) {
            if (path == blockedPath && !once->exchange(true)) {
                entered->set_value();
                released.wait();
            }
            return ReadCardImage(path);
        };
        return options;
    }
};

template <typename Call> Clock::duration Timed(Call call) {
    const auto start = Clock::now();
    call();
    return Clock::now() - start;
}

} // namespace

TEST(CardList, FoldersAppearAndLeaveAsTheirFolderComesAndGoes) {
    WorkFolder work;
    const std::string first = MakeCardFolder("first");
    PutCardImage(first, ErasedImage());
    // Settled, so that no read holds it open when the folder goes: on Windows
    // a file being read cannot be deleted meanwhile.
    AgeCardImage(first);
    const std::string later = (fs::absolute("later")).u8string();
    WatchedCardList watched;
    EXPECT_TRUE(watched.list().AddFolder(first));
    EXPECT_FALSE(watched.list().AddFolder(first + "/")) << "the same folder twice";
    EXPECT_TRUE(watched.list().AddFolder(later));

    const std::optional<Card> one = watched.WaitForState(first, CardStateKind::Erased);
    ASSERT_TRUE(one);
    EXPECT_TRUE(watched.WaitForNoCard(later)) << "a folder that does not exist is no card";

    MakeCardFolder("later");
    const std::optional<Card> two = watched.WaitForState(later, CardStateKind::NoImage);
    ASSERT_TRUE(two);
    EXPECT_NE(one->id, two->id);

    fs::remove_all(first);
    ASSERT_TRUE(watched.WaitForNoCard(first));
    // Put back, it is a new card.
    MakeCardFolder("first");
    const std::optional<Card> again = watched.WaitForState(first, CardStateKind::NoImage);
    ASSERT_TRUE(again);
    EXPECT_NE(again->id, one->id);

    watched.list().RemoveFolder(later);
    EXPECT_TRUE(watched.WaitForNoCard(later));

    // In order: each card added once, the pulled one removed as it was last seen.
    std::vector<std::pair<CardChangeKind, CardId>> order;
    for (const CardChange& change : watched.changes()) {
        if (change.kind != CardChangeKind::StateChanged) {
            order.emplace_back(change.kind, change.card.id);
        }
    }
    const std::vector<std::pair<CardChangeKind, CardId>> expected = {
        {CardChangeKind::Added, one->id},   {CardChangeKind::Added, two->id},
        {CardChangeKind::Removed, one->id}, {CardChangeKind::Added, again->id},
        {CardChangeKind::Removed, two->id},
    };
    EXPECT_EQ(order, expected);
    for (const CardChange& change : watched.changes()) {
        if (change.kind == CardChangeKind::Removed && change.card.id == one->id) {
            // Its image may have gone a moment before its folder.
            EXPECT_TRUE(change.card.state.kind == CardStateKind::Erased ||
                        change.card.state.kind == CardStateKind::NoImage)
                << StateName(change.card.state.kind);
        }
    }
}

TEST(CardList, AnImageIsReadAgainOnlyWhenItsFileChanged) {
    WorkFolder work;
    const std::string folder = MakeCardFolder("card");
    PutCardImage(folder, ErasedImage());
    AgeCardImage(folder);
    CountedReads reads;
    WatchedCardList watched(reads.Options());
    watched.list().AddFolder(folder);
    ASSERT_TRUE(watched.WaitForState(folder, CardStateKind::Erased));
    EXPECT_EQ(*reads.count, 1);

    // About ten looks with nothing changed, and a profile opened: no read.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    watched.list().SetProfile(CheckProfileText(R"({"Apn": "zap.vivo.com.br"})").changes);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(*reads.count, 1) << "a file that did not change is not read again";

    // Same size, other bytes, another old time (Windows keeps whole seconds):
    // the stamp differs.
    ImageBytes image = ErasedImage();
    PutText(image, Address::Apn, "zap.vivo.com.br");
    ReplaceCardImageSettled(folder, image, 2);
    ASSERT_TRUE(watched.WaitForState(folder, CardStateKind::SameAsProfile));
    EXPECT_EQ(*reads.count, 2);

    const std::optional<Card> card = watched.WaitForState(folder, CardStateKind::SameAsProfile);
    watched.list().Recheck(card->id);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (*reads.count < 3 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(*reads.count, 3) << "Recheck reads it whatever its stamp";
}

TEST(CardList, AFileWrittenMomentsAgoIsReadAgainUntilItSettles) {
    // A second write in the same step of the file's time, with the same
    // size, leaves the same stamp: the list reads a recent file at each look.
    WorkFolder work;
    const std::string folder = MakeCardFolder("card");
    PutCardImage(folder, ErasedImage());
    const fs::file_time_type written = fs::last_write_time(fs::u8path(CardImagePath(folder)));
    WatchedCardList watched;
    watched.list().AddFolder(folder);
    ASSERT_TRUE(watched.WaitForState(folder, CardStateKind::Erased));

    ImageBytes image = ErasedImage();
    PutText(image, Address::Apn, "zap.vivo.com.br");
    PutCardImage(folder, image);
    fs::last_write_time(fs::u8path(CardImagePath(folder)), written);
    EXPECT_TRUE(watched.WaitForState(folder, CardStateKind::HasValues));
}

TEST(CardList, AReadThatHangsNeverHoldsTheCallerUp) {
    WorkFolder work;
    const std::string slow = MakeCardFolder("slow");
    const std::string quick = MakeCardFolder("quick");
    PutCardImage(slow, ErasedImage());
    PutCardImage(quick, ErasedImage());
    BlockedRead blocked;
    blocked.blockedPath = CardImagePath(slow);
    auto watched = std::make_unique<WatchedCardList>(blocked.Options());
    watched->list().AddFolder(slow);
    watched->list().AddFolder(quick);
    blocked.entered->get_future().wait();

    for (int call = 0; call < 20; ++call) {
        EXPECT_LT(Timed([&] { watched->list().Refresh(); }), CallerBound);
        EXPECT_LT(Timed([&] { watched->list().TakeChanges(); }), CallerBound);
        EXPECT_LT(Timed([&] { watched->list().Cards(); }), CallerBound);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(watched->WaitForState(quick, CardStateKind::Erased)) << "the other cards go on";
    const std::optional<Card> hung = watched->WaitForState(slow, CardStateKind::Unreadable);
    ASSERT_TRUE(hung) << "past the deadline the row says the card cannot be read";
    EXPECT_TRUE(hung->state.timedOut);

    // The read comes back: the row says what the card holds.
    blocked.release->set_value();
    EXPECT_TRUE(watched->WaitForState(slow, CardStateKind::Erased));
}

TEST(CardList, ListGoesWithoutWaitingForAReadThatHangs) {
    WorkFolder work;
    const std::string slow = MakeCardFolder("slow");
    PutCardImage(slow, ErasedImage());
    BlockedRead blocked;
    blocked.blockedPath = CardImagePath(slow);
    auto watched = std::make_unique<WatchedCardList>(blocked.Options());
    watched->list().AddFolder(slow);
    blocked.entered->get_future().wait();
    EXPECT_LT(Timed([&] { watched.reset(); }), CallerBound);
    blocked.release->set_value(); // the read ends into a list that is gone
}

TEST(CardList, ACardPulledDuringItsReadLeavesTheList) {
    WorkFolder work;
    const std::string card = MakeCardFolder("card");
    PutCardImage(card, ErasedImage());
    BlockedRead blocked;
    blocked.blockedPath = CardImagePath(card);
    WatchedCardList watched(blocked.Options());
    watched.list().AddFolder(card);
    blocked.entered->get_future().wait();
    fs::remove_all(card);
    blocked.release->set_value(); // the read fails: the file is gone
    ASSERT_TRUE(watched.WaitForNoCard(card));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::vector<CardChange>& changes = watched.changes();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().kind, CardChangeKind::Removed)
        << "nothing said of a card after it left";
}

TEST(CardList, AnImageAnotherRunHoldsIsInUseUntilReleased) {
    WorkFolder work;
    const std::string folder = MakeCardFolder("card");
    PutCardImage(folder, ErasedImage());
    HeldImage held;
    std::uint8_t image[2048];
    std::uint64_t size = 0;
    ASSERT_FALSE(held.Take(CardImagePath(folder).c_str(), false, 0, image, size).Failed());
    WatchedCardList watched;
    watched.list().AddFolder(folder);
    ASSERT_TRUE(watched.WaitForState(folder, CardStateKind::InUse));
    held.Release();
    EXPECT_TRUE(watched.WaitForState(folder, CardStateKind::Erased));
}

#ifndef _WIN32
TEST(CardList, AFifoNamedAsTheImageDoesNotHangTheCaller) {
    WorkFolder work;
    const std::string folder = MakeCardFolder("card");
    ASSERT_EQ(::mkfifo(CardImagePath(folder).c_str(), 0600), 0);
    WatchedCardList watched(FolderCardOptions()); // the real read
    watched.list().AddFolder(folder);
    for (int call = 0; call < 10; ++call) {
        EXPECT_LT(Timed([&] { watched.list().Refresh(); }), CallerBound);
        EXPECT_LT(Timed([&] { watched.list().Cards(); }), CallerBound);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::optional<Card> card = watched.WaitForState(folder, CardStateKind::Unreadable);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->state.error.kind, ImageErrorKind::NotRegularFile);
    EXPECT_FALSE(card->state.timedOut) << "told without a read";
}

TEST(CardList, TheRealReadRefusesAFifoWithoutWaiting) {
    WorkFolder work;
    ASSERT_EQ(::mkfifo("BRENVOLA.E2P", 0600), 0);
    // On a thread of its own, so that a read that hangs fails the test
    // instead of holding it up.
    auto done = std::make_shared<std::promise<CardImageRead>>();
    std::future<CardImageRead> read = done->get_future();
    std::thread([done, path = work.path() + "/BRENVOLA.E2P"] {
        done->set_value(ReadCardImage(path));
    }).detach();
    ASSERT_EQ(read.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const CardImageRead result = read.get();
    EXPECT_TRUE(result.exists);
    EXPECT_EQ(result.error.kind, ImageErrorKind::NotRegularFile);
    EXPECT_TRUE(result.image.empty()) << "not a byte read";
}
#endif

TEST(CardList, AnotherCardAtTheSamePlaceIsANewCardWithItsOwnNames) {
    WorkFolder work;
    const std::string drive = MakeCardFolder("drive");
    PutCardImage(drive, ErasedImage());
    // The system's volumes, as a source gives them: the card in the reader changes.
    auto mounted = std::make_shared<std::mutex>();
    auto place = std::make_shared<CardPlace>(CardPlace{drive, "CLIENTE A", "1A2B-3C4D", false});
    CardListOptions options = FolderCardOptions();
    options.systemCards = true;
    options.listPlaces = [mounted, place] {
        std::lock_guard<std::mutex> guard(*mounted);
        return std::vector<CardPlace>{*place};
    };
    WatchedCardList watched(options);
    const std::optional<Card> first = watched.WaitForState(drive, CardStateKind::Erased);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->origin, CardOrigin::Removable);
    EXPECT_EQ(first->label, "CLIENTE A");
    EXPECT_EQ(first->serial, "1A2B-3C4D");
    {
        std::lock_guard<std::mutex> guard(*mounted);
        *place = CardPlace{drive, "CLIENTE B", "5E6F-7A8B", true};
    }
    const std::optional<Card> second =
        watched.WaitForCard(drive, [](const Card& card) { return card.serial == "5E6F-7A8B"; });
    ASSERT_TRUE(second);
    EXPECT_NE(second->id, first->id);
    EXPECT_EQ(second->label, "CLIENTE B");
    EXPECT_TRUE(watched.WaitForState(drive, CardStateKind::ReadOnly)) << "a write-protected card";
    bool firstRemoved = false;
    for (const CardChange& change : watched.changes()) {
        firstRemoved =
            firstRemoved || (change.kind == CardChangeKind::Removed && change.card.id == first->id);
    }
    EXPECT_TRUE(firstRemoved);
}

TEST(CardList, ACallbackSetLateHearsOfWhatWasFoundBefore) {
    WorkFolder work;
    const std::string folder = MakeCardFolder("card");
    CardList list(FolderCardOptions());
    list.AddFolder(folder);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto told = std::make_shared<std::promise<void>>();
    auto once = std::make_shared<std::atomic<bool>>(false);
    list.SetChangesReady([told, once] {
        if (!once->exchange(true)) {
            told->set_value();
        }
    });
    EXPECT_EQ(told->get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const std::vector<CardChange> changes = list.TakeChanges();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.front().kind, CardChangeKind::Added);
}

TEST(CardList, TheListLooksByItselfAtItsIntervalOrOnlyWhenAsked) {
    WorkFolder work;
    const std::string folder = MakeCardFolder("card");
    CardListOptions every = FolderCardOptions();
    every.lookIntervalMs = CardListOptions{}.lookIntervalMs; // the window's own second
    WatchedCardList itself(every);
    CardListOptions asked = FolderCardOptions();
    asked.lookIntervalMs = 0;
    WatchedCardList onRequest(asked);
    itself.list().AddFolder(folder);
    onRequest.list().AddFolder(folder);
    ASSERT_TRUE(itself.WaitForState(folder, CardStateKind::NoImage));
    ASSERT_TRUE(onRequest.WaitForState(folder, CardStateKind::NoImage))
        << "adding a folder looks at once";

    PutCardImage(folder, ErasedImage());
    EXPECT_TRUE(itself.WaitForState(folder, CardStateKind::Erased)) << "no Refresh needed";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(
        onRequest.WaitForState(folder, CardStateKind::NoImage, std::chrono::milliseconds(0)));
    onRequest.list().Refresh();
    EXPECT_TRUE(onRequest.WaitForState(folder, CardStateKind::Erased));
}
