#include "fsync_probe.h"
#include "image/image_file.h"
#include "image/image_hold.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

using namespace brenvola;

namespace {

const char* const Name = "BRENVOLA.E2P";
using Strings = std::vector<std::string>;
using ImageSync = TempDirTest;

// Which syncs each use of the image makes: the image once whenever its bytes
// change, its folder only when a new name was made there.
struct SyncCase {
    const char* what;
    bool imageExists;
    bool (*use)();
    int imageSyncs;
    int folderSyncs;
};

TEST_F(ImageSync, EachUseSyncsWhatItChanged) {
    const SyncCase cases[] = {
        {"save over an existing image", true, [] { return SaveImage(); }, 1, 0},
        {"load of an existing image", true, [] { return LoadImage(); }, 0, 0},
        {"first use, a new image", false, [] { return LoadImage(); }, 1, 1},
    };
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(Name);
        if (c.imageExists) {
            WriteFileBytes(Name, Pattern(ImageSize, 1));
        }
        ScopedFsyncProbe probe;
        EXPECT_TRUE(c.use());
        EXPECT_EQ(probe.Calls(), c.imageSyncs);
        EXPECT_EQ(probe.FolderCalls(), c.folderSyncs);
    }
}

// A new image whose name may not survive is no image: the open fails and
// the file it made is gone.
TEST_F(ImageSync, FirstUseWhoseFolderCannotBeSyncedLeavesNoFile) {
    ScopedFsyncProbe probe(EIO);
    EXPECT_FALSE(LoadImage());
    EXPECT_EQ(probe.FolderCalls(), 1);
    EXPECT_EQ(ui.messages, Strings{MessageOpenError});
    EXPECT_FALSE(FileExists(Name));
}

// "Saved" must mean on the storage: a sync that fails is a close failure.
struct SyncFailureCase {
    int error;
    bool saves;
};

TEST_F(ImageSync, FailedSyncIsACloseFailureUnlessTheStorageCannotSync) {
    for (const SyncFailureCase& c : {SyncFailureCase{EIO, false}, SyncFailureCase{ENOSPC, false},
                                     SyncFailureCase{EDQUOT, false}, SyncFailureCase{EINVAL, true},
                                     SyncFailureCase{EROFS, true}}) {
        SCOPED_TRACE(c.error);
        WriteFileBytes(Name, Pattern(ImageSize, 1));
        ui = {};
        ScopedFsyncProbe probe(c.error);
        EXPECT_EQ(SaveImage(), c.saves);
        EXPECT_EQ(probe.Calls(), 1);
        EXPECT_EQ(ui.messages, c.saves ? Strings{} : Strings{Written::CloseError});
        EXPECT_EQ(ui.closeRequests, c.saves ? 0 : 1);
    }
}

// A held rewrite whose sync fails: what the file held is written back, so
// the image is as it was, not "partly written", though that sync fails too.
TEST_F(ImageSync, AHeldRewriteWhoseSyncFailsPutsTheOldImageBackAndSaysSo) {
    const std::vector<std::uint8_t> old = Pattern(ImageSize, 1);
    WriteFileBytes(Name, old);
    ScopedFsyncProbe probe(EIO);
    HeldImage held;
    std::uint8_t image[ImageSize];
    std::uint64_t size = 0;
    ASSERT_FALSE(held.Take(Name, false, 0, image, size).Failed());
    const std::vector<std::uint8_t> other = Pattern(ImageSize, 7);
    const HeldSave save = held.Save(other.data());
    held.Release();
    EXPECT_EQ(save.result, HeldSaveResult::NotWritten);
    EXPECT_EQ(save.error.kind, ImageErrorKind::InputOutput);
    EXPECT_GE(probe.Calls(), 2) << "the old image's bytes were not synced again";
    EXPECT_EQ(ReadFileBytes(Name), old);
}

} // namespace
