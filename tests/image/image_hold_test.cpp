// The hold of an image for a read-modify-write: one holder at a time, a
// bounded wait, and a new image that takes its name only once it is whole.

#include "image/image_file.h"
#include "image/image_hold.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

using namespace brenvola;

namespace {

using ImageHold = TempDirTest;

struct Taken {
    bool ok = false;
    ImageError error;
    std::uint64_t size = 0;
    Bytes image = Bytes(ImageSize, 0xAA);
};

Taken TakeInto(HeldImage& held, const char* path, bool create, int waitMs) {
    Taken taken;
    taken.error = held.Take(path, create, waitMs, taken.image.data(), taken.size);
    taken.ok = !taken.error.Failed();
    return taken;
}

TEST_F(ImageHold, ReadsTheImageAndTheFilesLength) {
    Bytes longFile = Pattern(3000, 7);
    WriteFileBytes("long.e2p", longFile);
    WriteFileBytes("short.e2p", Pattern(100, 8));
    HeldImage held;
    const Taken fromLong = TakeInto(held, "long.e2p", false, 0);
    ASSERT_TRUE(fromLong.ok) << fromLong.error.code;
    EXPECT_EQ(fromLong.size, 3000u);
    longFile.resize(ImageSize);
    EXPECT_EQ(fromLong.image, longFile);
    EXPECT_FALSE(held.IsNew());

    const Taken fromShort = TakeInto(held, "short.e2p", false, 0);
    ASSERT_TRUE(fromShort.ok) << fromShort.error.code;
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
    EXPECT_EQ(refused.error.kind, ImageErrorKind::InUse);
    EXPECT_EQ(refused.error.code, EBUSY);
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

// A new image is nowhere under its name until it is whole; one given up
// leaves nothing behind, not even its temporary file.
TEST_F(ImageHold, ANewImageTakesItsNameOnlyWhenWhole) {
    HeldImage made;
    const Taken taken = TakeInto(made, "new.e2p", true, 0);
    ASSERT_TRUE(taken.ok) << taken.error.code;
    EXPECT_TRUE(made.IsNew());
    EXPECT_EQ(taken.size, 0u);
    EXPECT_EQ(taken.image, Bytes(ImageSize, 0x00));
    EXPECT_FALSE(FileExists("new.e2p"));
    const Bytes image = Pattern(ImageSize, 5);
    const HeldSave save = made.Save(image.data());
    EXPECT_EQ(save.result, HeldSaveResult::Saved) << save.error.code;
    made.Release();
    EXPECT_EQ(ReadFileBytes("new.e2p"), image);

    HeldImage abandoned;
    ASSERT_TRUE(TakeInto(abandoned, "other.e2p", true, 0).ok);
    abandoned.Release();
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"new.e2p"});
}

// Two runs that each make the same new image: the second finds the name
// taken, writes nothing over it and is told to take the hold again.
TEST_F(ImageHold, ANewImageNeverReplacesOneMadeMeanwhile) {
    HeldImage first;
    HeldImage second;
    ASSERT_TRUE(TakeInto(first, "n.e2p", true, 0).ok);
    ASSERT_TRUE(TakeInto(second, "n.e2p", true, 0).ok);
    ASSERT_TRUE(second.IsNew());
    const Bytes mine = Pattern(ImageSize, 6);
    const Bytes theirs = Pattern(ImageSize, 7);
    EXPECT_EQ(first.Save(mine.data()).result, HeldSaveResult::Saved);
    EXPECT_EQ(second.Save(theirs.data()).result, HeldSaveResult::NameTaken);
    first.Release();
    second.Release();
    EXPECT_EQ(ReadFileBytes("n.e2p"), mine);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"n.e2p"});
}

// A longer file keeps its tail, a shorter one grows to a whole image.
TEST_F(ImageHold, SaveWritesTheImageOverTheFilesStart) {
    Bytes longFile = Pattern(3000, 8);
    WriteFileBytes("long.e2p", longFile);
    WriteFileBytes("short.e2p", Pattern(100, 9));
    const Bytes image = Pattern(ImageSize, 10);
    for (const char* path : {"long.e2p", "short.e2p"}) {
        HeldImage held;
        ASSERT_TRUE(TakeInto(held, path, false, 0).ok) << path;
        EXPECT_EQ(held.Save(image.data()).result, HeldSaveResult::Saved) << path;
    }
    std::copy(image.begin(), image.end(), longFile.begin());
    EXPECT_EQ(ReadFileBytes("long.e2p"), longFile);
    EXPECT_EQ(ReadFileBytes("short.e2p"), image);
}

TEST_F(ImageHold, NamesWhatIsMissing) {
    std::filesystem::create_directory("folder.e2p");
    struct Case {
        const char* path;
        bool create;
        ImageErrorKind kind;
        int code;
    };
    const Case cases[] = {
        {"", true, ImageErrorKind::EmptyName, 0},
        {"missing.e2p", false, ImageErrorKind::Missing, ENOENT},
        {"no-such-folder/x.e2p", true, ImageErrorKind::FolderMissing, 0},
        {"folder.e2p", true, ImageErrorKind::Folder, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HeldImage held;
        const Taken taken = TakeInto(held, c.path, c.create, 0);
        EXPECT_FALSE(taken.ok);
        EXPECT_EQ(taken.error.kind, c.kind);
        EXPECT_EQ(taken.error.code, c.code);
    }
    EXPECT_FALSE(FileExists("no-such-folder"));
}

} // namespace
