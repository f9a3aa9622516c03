// The transfers on any path and buffer: the same steps as the window's load
// and save, with the system's reason for a failure and no user interface.
// And the read that changes nothing.
#include "image/image_file.h"
#include "image/image_read.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

using namespace brenvola;

namespace {

// Collects the failures a transfer reports. Both lists grow together, so the same index in each
// belongs to the same failure.
struct Reported {
    std::vector<std::string> messages;
    std::vector<int> errors;
    std::function<void(const ImageFailure&)> sink() {
        // The callback keeps a pointer to this object, which therefore must outlive it and stay
        // where it is.
        return [this](const ImageFailure& failure) {
            messages.push_back(failure.message);
            errors.push_back(failure.error.code);
        };
    }
};

class PathTransfer : public TempDirTest {};

TEST_F(PathTransfer, SaveAndLoadOfAnyPathTouchNeitherConfigImageNorTheWindow) {
    // A fill that would show if a transfer went through the shared ConfigImage instead of the
    // buffer it was given.
    std::memset(ConfigImage, 0x5C, ImageSize);
    const Bytes image = Pattern(ImageSize, 3);
    Reported reported;
    ASSERT_TRUE(SaveImageFile("card.e2p", image.data(), reported.sink()));
    EXPECT_EQ(ReadFileBytes("card.e2p"), image);
    // Starts zeroed, so the match below can come only from what the load put there.
    Bytes loaded(ImageSize, 0);
    ASSERT_TRUE(LoadImageFile("card.e2p", loaded.data(), reported.sink()));
    EXPECT_EQ(loaded, image);
    EXPECT_EQ(ConfigImageBytes(), Bytes(ImageSize, 0x5C));
    EXPECT_FALSE(FileExists("BRENVOLA.E2P"));
    EXPECT_TRUE(reported.messages.empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.closeRequests, 0);
}

TEST_F(PathTransfer, LoadOfAMissingPathIsTheFirstUse) {
    Bytes loaded(ImageSize, 0);
    // A missing file is no failure for a load: it creates a whole erased image, 0xFF throughout,
    // and returns the same bytes. The empty callback has nothing to report.
    ASSERT_TRUE(LoadImageFile("new.e2p", loaded.data(), {}));
    EXPECT_EQ(loaded, Bytes(ImageSize, 0xFF));
    EXPECT_EQ(ReadFileBytes("new.e2p"), Bytes(ImageSize, 0xFF));
}

// The failure comes with the system's reason; the window is not involved.
struct FailureCase {
    // One transfer that must fail; save chooses the direction, so the same path can be tried both
    // ways.
    const char* what;
    const char* path;
    bool save;
    const char* message;
    int error;
};

TEST_F(PathTransfer, FailureGivesTheMessageAndTheSystemsReason) {
    MakeFolder("folder.e2p");
    const Bytes image = Pattern(ImageSize, 4);
    const FailureCase cases[] = {
        {"save into a missing folder", "no/such.e2p", true, Written::OpenError, ENOENT},
        {"load from a missing folder", "no/such.e2p", false, Written::OpenError, ENOENT},
        {"save onto a folder", "folder.e2p", true, Written::OpenError, EISDIR},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reported reported;
        // A fresh copy for each case, since a load takes a buffer it may write to.
        Bytes buffer = image;
        const bool ok = c.save ? SaveImageFile(c.path, buffer.data(), reported.sink())
                               : LoadImageFile(c.path, buffer.data(), reported.sink());
        EXPECT_FALSE(ok);
        // Exactly one report for each failure, with its message and error code; the window shows
        // none of them.
        EXPECT_EQ(reported.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(reported.errors, std::vector<int>{c.error});
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.closeRequests, 0);
}

// The read that only looks: it creates, extends and changes nothing.
struct ReadCase {
    // The file before the read and the result expected. length counts the bytes taken from the
    // file, at most ImageSize, so a file of 3000 bytes gives ImageSize.
    const char* what;
    bool exists;
    std::size_t size;
    bool ok;
    std::size_t length;
    int error;
};

// TempDirTest already brings the test base class, so the parameter is added through the interface
// alone; TestWithParam would bring that base a second time.
class ImageRead : public TempDirTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ImageRead, LeavesTheFileAsItWas) {
    const ReadCase& c = GetParam();
    const Bytes content = Pattern(c.size, 6);
    if (c.exists) {
        WriteFileBytes("card.e2p", content);
    }
    // The buffer and the length start with junk, because the read must set both even when it
    // fails: a missing file gives length 0 and an image of zeros.
    Bytes image(ImageSize, 0x77);
    std::size_t length = 99;
    const ImageError error = ImageReadFile("card.e2p", image.data(), length);
    EXPECT_EQ(!error.Failed(), c.ok);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(error.code, c.error);
    // What a load sees: the file's bytes, then 0x00.
    Bytes expected(ImageSize, 0x00);
    if (c.ok) {
        // Copies the capped length, not the content's, which for the long file would run past the
        // end of expected.
        std::copy(content.begin(), content.begin() + static_cast<long>(c.length), expected.begin());
    }
    EXPECT_EQ(image, expected);
    // A missing file must still be missing afterwards, unlike after LoadImageFile, which creates
    // it.
    EXPECT_EQ(FileExists("card.e2p"), c.exists);
    if (c.exists) {
        // Compares the whole file, so a short one must not have been extended nor a long one cut
        // to ImageSize.
        EXPECT_EQ(ReadFileBytes("card.e2p"), content);
    }
}

const ReadCase ReadCases[] = {
    {"missing", false, 0, false, 0, ENOENT},  {"empty", true, 0, true, 0, 0},
    {"short", true, 100, true, 100, 0},       {"exact", true, ImageSize, true, ImageSize, 0},
    {"long", true, 3000, true, ImageSize, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, ImageRead, testing::ValuesIn(ReadCases),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                             return std::string(info.param.what);
                         });

// A folder has a kind of its own besides the system's code, and it leaves the same length 0 and
// zeroed image as a missing file.
TEST_F(PathTransfer, ReadOfAFolderFailsWithItsReason) {
    MakeFolder("folder.e2p");
    Bytes image(ImageSize, 0x77);
    std::size_t length = 99;
    const ImageError error = ImageReadFile("folder.e2p", image.data(), length);
    EXPECT_EQ(error.kind, ImageErrorKind::Folder);
    EXPECT_EQ(error.code, EISDIR);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(image, Bytes(ImageSize, 0x00));
}

} // namespace
