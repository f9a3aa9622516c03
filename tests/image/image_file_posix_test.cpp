// File faults in their POSIX forms: another user's modes, a file size limit,
// the devices /dev/full and /dev/null, a read that the storage fails. The Windows forms are in
// image_file_windows_test.cpp.

#include "fread_probe.h"
#include "image/image_file.h"
#include "image_test_posix.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brenvola;

namespace {

const char* const Name = "BRENVOLA.E2P";

using Strings = std::vector<std::string>;
using ImageFilePosix = TempDirTest;

TEST(ImageFileNamePosix, IsBrenvolaE2pInTheWorkingFolder) {
    EXPECT_STREQ(ImageFileName, "./BRENVOLA.E2P");
}

TEST_F(ImageFilePosix, EnsureSizeFailsWhenTheExtendingByteCannotBeWritten) {
    WriteFileBytes(Name, Pattern(100, 3));
    const ChildOutcome outcome = RunInChild(ChildRestriction::FileSizeLimit1024,
                                            [] { return ImageFileEnsureSize(Name, 2048); });
    ASSERT_CHILD_RAN(outcome);
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(ReadFileBytes(Name), Pattern(100, 3));
}

// A file made by the size check and not brought to its size is removed.
TEST_F(ImageFilePosix, EnsureSizeRemovesTheFileItCouldNotFill) {
    const ChildOutcome outcome = RunInChild(ChildRestriction::FileSizeLimit1024,
                                            [] { return ImageFileEnsureSize(Name, 2048); });
    ASSERT_CHILD_RAN(outcome);
    EXPECT_TRUE(outcome.result);
    EXPECT_FALSE(FileExists(Name));
}

// A run that cannot be written out fails the write that forced it out, and
// the close; the bytes before the limit are on the file.
TEST_F(ImageFilePosix, FailedWriteOutIsReportedByTheWriteThatCausedIt) {
    WriteFileBytes(Name, Pattern(2048, 4));
    const ChildOutcome outcome = RunInChild(ChildRestriction::FileSizeLimit1024, [] {
        ImageFile* file = nullptr;
        if (ImageFileOpen(Name, 2048, file)) {
            return false;
        }
        for (unsigned long offset = 1500; offset < 1600; ++offset) {
            if (ImageFileWriteByte(offset, 0x11, file)) {
                return false; // only accepted so far
            }
        }
        const bool writeFailed = ImageFileWriteByte(0, 0x22, file);
        const bool closeFailed = ImageFileClose(file);
        return writeFailed && !closeFailed;
    });
    ASSERT_CHILD_RAN(outcome);
    EXPECT_TRUE(outcome.result) << "the write at 0 must fail, the close of byte 0 must not";
    Bytes expected = Pattern(2048, 4);
    expected[0] = 0x22;
    EXPECT_EQ(ReadFileBytes(Name), expected);
}

TEST_F(ImageFilePosix, FailedWriteOutAtCloseIsACloseFailure) {
    WriteFileBytes(Name, Pattern(2048, 4));
    const ChildOutcome outcome = RunInChild(ChildRestriction::FileSizeLimit1024, [] {
        ImageFile* file = nullptr;
        if (ImageFileOpen(Name, 2048, file)) {
            return false;
        }
        for (unsigned long offset = 1000; offset < 1100; ++offset) {
            if (ImageFileWriteByte(offset, 0x11, file)) {
                return false;
            }
        }
        return ImageFileClose(file);
    });
    ASSERT_CHILD_RAN(outcome);
    EXPECT_TRUE(outcome.result) << "close reported success for bytes that were not written";
}

TEST_F(ImageFilePosix, DeviceThatIsNotAnImageIsAnOpenError) {
    // Reads nothing, like an empty file, but is not one: no first use.
    ASSERT_EQ(::symlink("/dev/null", Name), 0);
    EXPECT_FALSE(LoadImage());
    EXPECT_EQ(ui.messages, Strings{Written::OpenError});
    EXPECT_EQ(ui.closeRequests, 1);
}

// A FIFO or a terminal in the image's place is not opened as an image: no
// wait for a writer, no byte read or written, the open message.
TEST_F(ImageFilePosix, FifoOrTerminalInPlaceOfTheImageIsAnOpenError) {
    for (const char* what : {"fifo", "terminal"}) {
        SCOPED_TRACE(what);
        RemoveFile(Name);
        int master = -1;
        if (std::string(what) == "fifo") {
            ASSERT_EQ(::mkfifo(Name, 0666), 0);
        } else {
            // A pseudo-terminal: a read from it waits for input.
            master = ::posix_openpt(O_RDWR | O_NOCTTY);
            ASSERT_GE(master, 0);
            ASSERT_EQ(::grantpt(master), 0);
            ASSERT_EQ(::unlockpt(master), 0);
            ASSERT_EQ(::symlink(::ptsname(master), Name), 0);
        }
        for (bool (*operation)() : {LoadImage, SaveImage}) {
            const ChildOutcome outcome = RunInChild(ChildRestriction::None, operation);
            ASSERT_CHILD_RAN(outcome);
            EXPECT_FALSE(outcome.result);
            EXPECT_EQ(outcome.ui.messages, Strings{MessageOpenError});
            EXPECT_EQ(outcome.ui.closeRequests, 1);
        }
        struct stat info {};
        EXPECT_EQ(::stat(Name, &info), 0);
        EXPECT_FALSE(S_ISREG(info.st_mode));
        if (master >= 0) {
            ::close(master);
        }
    }
}

struct DeniedCase {
    const char* what;
    mode_t fileMode; // 0: no file
    mode_t folderMode;
    bool (*operation)();
};

const DeniedCase DeniedCases[] = {
    {"read-only file, load", 0444, 0755, LoadImage},
    {"read-only file, save", 0444, 0755, SaveImage},
    {"write-only file, load", 0200, 0755, LoadImage},
    {"write-only file, save", 0200, 0755, SaveImage},
    {"unwritable folder, no file, load", 0, 0555, LoadImage},
    {"unwritable folder, no file, save", 0, 0555, SaveImage},
};

// Runs as an ordinary user in a child, so that the modes deny access when
// the tests run as root too.
TEST_F(ImageFilePosix, DeniedAccessIsAnOpenErrorAndDestroysNothing) {
    for (const DeniedCase& c : DeniedCases) {
        SCOPED_TRACE(c.what);
        ::chmod(".", 0755);
        RemoveFile(Name);
        const Bytes content = Pattern(ImageSize, 12);
        if (c.fileMode != 0) {
            WriteFileBytes(Name, content);
            ASSERT_EQ(::chmod(Name, c.fileMode), 0);
        }
        GiveFolderToUnprivilegedUser();
        ASSERT_EQ(::chmod(".", c.folderMode), 0);

        const ChildOutcome outcome = RunInChild(ChildRestriction::Unprivileged, c.operation);
        ::chmod(".", 0755);
        ASSERT_CHILD_RAN(outcome);
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.ui.messages, Strings{Written::OpenError});
        EXPECT_EQ(outcome.ui.closeRequests, 1);
        if (c.fileMode != 0) {
            ::chmod(Name, 0600);
            EXPECT_EQ(ReadFileBytes(Name), content);
        } else {
            EXPECT_FALSE(FileExists(Name));
        }
    }
}

// A device is no image: /dev/full is refused at the open, before a byte.
TEST_F(ImageFilePosix, FullDeviceGivesTheOpenErrorAndNoSuccess) {
    ASSERT_EQ(::symlink("/dev/full", Name), 0);
    for (bool (*operation)() : {LoadImage, SaveImage}) {
        ui = {};
        EXPECT_FALSE(operation());
        EXPECT_EQ(ui.messages, Strings{Written::OpenError});
        EXPECT_EQ(ui.closeRequests, 1);
    }
}

// The file cannot grow past 1024 bytes, so the write of the whole image
// fails when it reaches the file at the close.
TEST_F(ImageFilePosix, SaveThatCannotBeWrittenOutGivesTheCloseError) {
    WriteFileBytes(Name, Pattern(ImageSize, 13));
    const ChildOutcome outcome = RunInChild(ChildRestriction::FileSizeLimit1024, [] {
        std::memset(ConfigImage, 0x42, ImageSize);
        // A file that is shorter than the image must not look saved either.
        return SaveImage();
    });
    ASSERT_CHILD_RAN(outcome);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.ui.messages, Strings{Written::CloseError});
    EXPECT_EQ(outcome.ui.closeRequests, 1);
}

TEST_F(ImageFilePosix, FirstUseThatCannotGrowTheFileGivesTheOpenError) {
    const ChildOutcome outcome = RunInChild(ChildRestriction::FileSizeLimit1024, LoadImage);
    ASSERT_CHILD_RAN(outcome);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.ui.messages, Strings{Written::OpenError});
    EXPECT_EQ(outcome.ui.closeRequests, 1);
}

int OpenDescriptors() {
    int count = 0;
    for (int fd = 0; fd < 1024; ++fd) {
        count += ::fcntl(fd, F_GETFD) != -1 ? 1 : 0;
    }
    return count;
}

// The storage fails while the image is read: the file is closed again and
// the program asked to end; nothing claims a loaded image.
TEST_F(ImageFilePosix, LoadWhoseReadFailsGivesTheReadError) {
    WriteFileBytes(Name, Pattern(ImageSize, 21));
    const int descriptorsBefore = OpenDescriptors();
    {
        // The first read is the check for a first use, which must still see
        // an existing image.
        ScopedReadFailure failure(1);
        EXPECT_FALSE(LoadImage());
        EXPECT_GT(failure.Calls(), 1);
    }
    EXPECT_EQ(ui.messages, Strings{Written::ReadError});
    EXPECT_EQ(ui.closeRequests, 1);
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore) << "the image file was left open";
    EXPECT_EQ(ReadFileBytes(Name), Pattern(ImageSize, 21));
}

TEST_F(ImageFilePosix, SaveOfAnyPathOntoADeviceIsRefusedAsNotARegularFile) {
    const Bytes image = Pattern(ImageSize, 4);
    std::vector<ImageErrorKind> errors;
    std::vector<bool> partly;
    EXPECT_FALSE(SaveImageFile("/dev/full", image.data(), [&](const ImageFailure& f) {
        errors.push_back(f.error.kind);
        partly.push_back(f.partlyWritten);
    }));
    EXPECT_EQ(errors, std::vector<ImageErrorKind>{ImageErrorKind::NotRegularFile});
    EXPECT_EQ(partly, std::vector<bool>{false});
}

// A save that fails after part of the image reached the file says so; one
// that fails before any byte did, does not.
TEST_F(ImageFilePosix, SaveTellsWhetherPartOfTheImageReachedTheFile) {
    WriteFileBytes("whole.e2p", Pattern(ImageSize, 6));
    WriteFileBytes("short.e2p", Pattern(100, 6));
    const ChildOutcome outcome = RunInChild(ChildRestriction::FileSizeLimit1024, [] {
        const Bytes image(ImageSize, 0x11);
        ImageFailure whole{nullptr, {}};
        ImageFailure shortFile{nullptr, {}};
        const bool savedWhole =
            SaveImageFile("whole.e2p", image.data(), [&](const ImageFailure& f) { whole = f; });
        const bool savedShort =
            SaveImageFile("short.e2p", image.data(), [&](const ImageFailure& f) { shortFile = f; });
        return !savedWhole && whole.partlyWritten && whole.error.kind == ImageErrorKind::TooLarge &&
               whole.error.code == EFBIG && !savedShort && !shortFile.partlyWritten &&
               shortFile.error.code == EFBIG;
    });
    ASSERT_CHILD_RAN(outcome);
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(ReadFileBytes("short.e2p"), Pattern(100, 6));
}

// A read-only image: the reason is the denied access, not that the file
// exists (which the create-if-missing step also finds).
TEST_F(ImageFilePosix, SaveOfAReadOnlyImageGivesPermissionDenied) {
    WriteFileBytes("locked.e2p", Pattern(ImageSize, 5));
    ASSERT_EQ(::chmod("locked.e2p", 0444), 0);
    GiveFolderToUnprivilegedUser();
    const ChildOutcome outcome = RunInChild(ChildRestriction::Unprivileged, [] {
        ImageError error;
        const Bytes image(ImageSize, 0x11);
        const bool saved = SaveImageFile("locked.e2p", image.data(),
                                         [&error](const ImageFailure& f) { error = f.error; });
        return !saved && error.kind == ImageErrorKind::Permission && error.code == EACCES;
    });
    ASSERT_CHILD_RAN(outcome);
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(ReadFileBytes("locked.e2p"), Pattern(ImageSize, 5));
}

} // namespace
