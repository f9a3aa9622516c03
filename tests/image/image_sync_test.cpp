#include "fsync_probe.h"
#include "image/image_file.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace brenvola;

namespace {

const char* const Name = "BRENVOLA.E2P";
using Strings = std::vector<std::string>;
using ImageSync = TempDirTest;

TEST_F(ImageSync, SaveSyncsTheImageToItsStorageOnce) {
    WriteFileBytes(Name, Pattern(ImageSize, 1));
    ScopedFsyncProbe probe;
    EXPECT_TRUE(SaveImage());
    EXPECT_EQ(probe.Calls(), 1);
}

TEST_F(ImageSync, LoadOfAnExistingImageNeedsNoSync) {
    WriteFileBytes(Name, Pattern(ImageSize, 1));
    ScopedFsyncProbe probe;
    EXPECT_TRUE(LoadImage());
    EXPECT_EQ(probe.Calls(), 0);
}

TEST_F(ImageSync, FirstUseSyncsTheNewImageAndItsFolder) {
    ScopedFsyncProbe probe;
    EXPECT_TRUE(LoadImage());
    EXPECT_EQ(probe.Calls(), 1);
    EXPECT_EQ(probe.FolderCalls(), 1);
}

TEST_F(ImageSync, SaveOverAnExistingImageLeavesTheFolderAlone) {
    WriteFileBytes(Name, Pattern(ImageSize, 1));
    ScopedFsyncProbe probe;
    EXPECT_TRUE(SaveImage());
    EXPECT_EQ(probe.FolderCalls(), 0);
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

} // namespace
