// The hold of an image for a read-modify-write: one holder at a time, a
// bounded wait, and a new file removed only by the holder that made it.

#include "image/image_file.h"
#include "image/image_hold.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <thread>

using namespace brenvola;

namespace {

using ImageHold = TempDirTest;

struct Taken {
    bool ok = false;
    int error = 0;
    std::uint64_t size = 0;
    Bytes image = Bytes(ImageSize, 0xAA);
};

Taken TakeInto(HeldImage& held, const char* path, bool create, int waitMs) {
    Taken taken;
    taken.ok = held.Take(path, create, waitMs, taken.image.data(), taken.size, taken.error);
    return taken;
}

TEST_F(ImageHold, ReadsTheImageAndTheFilesLength) {
    Bytes longFile = Pattern(3000, 7);
    WriteFileBytes("long.e2p", longFile);
    WriteFileBytes("short.e2p", Pattern(100, 8));
    HeldImage held;
    const Taken fromLong = TakeInto(held, "long.e2p", false, 0);
    ASSERT_TRUE(fromLong.ok) << fromLong.error;
    EXPECT_EQ(fromLong.size, 3000u);
    longFile.resize(ImageSize);
    EXPECT_EQ(fromLong.image, longFile);
    EXPECT_FALSE(held.Created());

    const Taken fromShort = TakeInto(held, "short.e2p", false, 0);
    ASSERT_TRUE(fromShort.ok) << fromShort.error;
    EXPECT_EQ(fromShort.size, 100u);
    Bytes expected = Pattern(100, 8);
    expected.resize(ImageSize, 0x00);
    EXPECT_EQ(fromShort.image, expected);
}

TEST_F(ImageHold, SecondHolderWaitsItsTimeThenFindsItBusy) {
    WriteFileBytes("card.e2p", Pattern(ImageSize, 1));
    HeldImage first;
    ASSERT_TRUE(TakeInto(first, "card.e2p", false, 0).ok);
    HeldImage second;
    const Taken refused = TakeInto(second, "card.e2p", false, 200);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, EBUSY);
    EXPECT_EQ(ImageErrorText(refused.error), "in use by another program");
    first.Release();
    EXPECT_TRUE(TakeInto(second, "card.e2p", false, 0).ok);
}

// The lock lies beyond the image: the image's own save, through a file of
// its own, passes while the image is held (on Windows a lock binds the bytes
// it covers).
TEST_F(ImageHold, SaveOfAHeldImagePasses) {
    WriteFileBytes("card.e2p", Pattern(ImageSize, 2));
    HeldImage held;
    ASSERT_TRUE(TakeInto(held, "card.e2p", false, 0).ok);
    const Bytes image = Pattern(ImageSize, 3);
    EXPECT_TRUE(SaveImageFile("card.e2p", image.data(), nullptr));
    EXPECT_EQ(ReadFileBytes("card.e2p"), image);
}

TEST_F(ImageHold, OnlyTheHolderThatMadeAFileRemovesIt) {
    WriteFileBytes("old.e2p", Pattern(ImageSize, 4));
    HeldImage existing;
    ASSERT_TRUE(TakeInto(existing, "old.e2p", true, 0).ok);
    EXPECT_FALSE(existing.Created());
    existing.RemoveCreated();
    existing.Release();
    EXPECT_EQ(ReadFileBytes("old.e2p"), Pattern(ImageSize, 4));

    HeldImage made;
    const Taken taken = TakeInto(made, "new.e2p", true, 0);
    ASSERT_TRUE(taken.ok) << taken.error;
    EXPECT_TRUE(made.Created());
    EXPECT_EQ(taken.size, 0u);
    EXPECT_TRUE(FileExists("new.e2p"));
    made.RemoveCreated();
    made.Release();
    EXPECT_FALSE(FileExists("new.e2p"));
}

// A run that waits for a new file whose maker removes it again never keeps
// a removed file: it looks the name up again and makes its own (on Windows,
// where a file that another run holds cannot be removed, it may also find
// the maker's empty file left to it). Bounded rounds; the outcome holds
// whether the waiter opened the file before its removal or after.
TEST_F(ImageHold, WaiterNeverKeepsARemovedFile) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        HeldImage maker;
        ASSERT_TRUE(TakeInto(maker, "n.e2p", true, 0).ok);
        ASSERT_TRUE(maker.Created());
        HeldImage waiter;
        Taken waited;
        std::thread second([&] { waited = TakeInto(waiter, "n.e2p", true, 5000); });
        maker.RemoveCreated();
        second.join();
        ASSERT_TRUE(waited.ok) << waited.error;
        EXPECT_EQ(waited.size, 0u);
#ifndef _WIN32
        EXPECT_TRUE(waiter.Created());
#endif
        waiter.Release(); // not removed: the file the waiter held must stay
        EXPECT_TRUE(FileExists("n.e2p")) << "the file the waiter held was removed under it";
        RemoveFile("n.e2p");
    }
}

TEST_F(ImageHold, NamesWhatIsMissing) {
    std::filesystem::create_directory("folder.e2p");
    struct Case {
        const char* path;
        bool create;
        int error;
    };
    const Case cases[] = {
        {"", true, ImageEmptyName},
        {"missing.e2p", false, ENOENT},
        {"no-such-folder/x.e2p", true, ImageFolderMissing},
        {"folder.e2p", true, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HeldImage held;
        const Taken taken = TakeInto(held, c.path, c.create, 0);
        EXPECT_FALSE(taken.ok);
        EXPECT_EQ(taken.error, c.error) << ImageErrorText(taken.error);
    }
    EXPECT_EQ(ImageErrorText(ImageEmptyName), "empty file name");
    EXPECT_EQ(ImageErrorText(ImageFolderMissing), "the folder does not exist");
    EXPECT_FALSE(FileExists("no-such-folder"));
}

} // namespace
