#include "image/image_file.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const Name = "BRENVOLA.E2P";

using ImageFileLayer = TempDirTest;

struct EnsureSizeCase {
    const char* what;
    bool exists;
    std::size_t before;
    std::size_t required;
    std::size_t after;
};

const EnsureSizeCase EnsureSizeCases[] = {
    {"missing file is created", false, 0, 2048, 2048},
    {"empty file is extended", true, 0, 2048, 2048},
    {"short file is extended", true, 100, 2048, 2048},
    {"one byte short", true, 2047, 2048, 2048},
    {"exact length is left alone", true, 2048, 2048, 2048},
    {"longer file is not cut", true, 3000, 2048, 3000},
};

TEST_F(ImageFileLayer, EnsureSizeBringsTheFileToTheLengthKeepingItsBytes) {
    for (const EnsureSizeCase& c : EnsureSizeCases) {
        ::unlink(Name);
        const Bytes before = Pattern(c.before, 3);
        if (c.exists) {
            WriteFileBytes(Name, before);
        }
        EXPECT_FALSE(ImageFileEnsureSize(Name, c.required)) << c.what;

        const Bytes after = ReadFileBytes(Name);
        ASSERT_EQ(after.size(), c.after) << c.what;
        EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << c.what;
        for (std::size_t i = before.size(); i < after.size(); ++i) {
            ASSERT_EQ(after[i], 0x00) << c.what << " at " << i;
        }
    }
}

TEST_F(ImageFileLayer, EnsureSizeDoesNotTouchAFileOfExactlyTheLength) {
    WriteFileBytes(Name, Pattern(2048, 9));
    struct stat before {};
    ASSERT_EQ(::stat(Name, &before), 0);

    EXPECT_FALSE(ImageFileEnsureSize(Name, 2048));

    struct stat after {};
    ASSERT_EQ(::stat(Name, &after), 0);
    EXPECT_EQ(ReadFileBytes(Name), Pattern(2048, 9));
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST_F(ImageFileLayer, EnsureSizeNeverEmptiesAnExistingFileItCannotOpen) {
    // A folder where the file should be: "rb+" fails, and the fallback may
    // only create a missing file.
    ASSERT_EQ(::mkdir(Name, 0755), 0);
    EXPECT_TRUE(ImageFileEnsureSize(Name, 2048));
    struct stat info {};
    ASSERT_EQ(::stat(Name, &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(ImageFileLayer, EnsureSizeFailsWhenTheExtendingByteCannotBeWritten) {
    ASSERT_EQ(::symlink("/dev/full", Name), 0);
    EXPECT_TRUE(ImageFileEnsureSize(Name, 2048));
}

struct PeekCase {
    const char* what;
    int fileSize; // -1: no file
    unsigned long offset;
    bool fails;
};

const PeekCase PeekCases[] = {
    {"no file", -1, 0, true},       {"empty file", 0, 0, true},
    {"first byte", 100, 0, false},  {"last byte", 100, 99, false},
    {"at the end", 100, 100, true}, {"past the end", 100, 5000, true},
};

TEST_F(ImageFileLayer, PeekByteReadsOneByteOrFailsLeavingOutAlone) {
    for (const PeekCase& c : PeekCases) {
        ::unlink(Name);
        const Bytes content = Pattern(c.fileSize < 0 ? 0 : c.fileSize, 5);
        if (c.fileSize >= 0) {
            WriteFileBytes(Name, content);
        }
        std::uint8_t out = 0xA5;
        EXPECT_EQ(ImageFilePeekByte(Name, c.offset, out), c.fails) << c.what;
        EXPECT_EQ(out, c.fails ? 0xA5 : content[c.offset]) << c.what;
    }
}

TEST_F(ImageFileLayer, PeekByteFailsOnAFolder) {
    ASSERT_EQ(::mkdir(Name, 0755), 0);
    std::uint8_t out = 0xA5;
    EXPECT_TRUE(ImageFilePeekByte(Name, 0, out));
    EXPECT_EQ(out, 0xA5);
}

TEST_F(ImageFileLayer, ReadByteReadsEveryByteAndFailsPastTheEnd) {
    const Bytes content = Pattern(3000, 1);
    WriteFileBytes(Name, content);
    ImageFile* file = nullptr;
    ASSERT_FALSE(ImageFileOpen(Name, 2048, file));
    ASSERT_NE(file, nullptr);

    // Out of order and across the block boundary.
    for (unsigned long offset : {2999ul, 0ul, 2047ul, 2048ul, 1ul, 2500ul}) {
        std::uint8_t out = 0;
        EXPECT_FALSE(ImageFileReadByte(offset, out, file)) << offset;
        EXPECT_EQ(out, content[offset]) << offset;
    }
    std::uint8_t out = 0xA5;
    EXPECT_TRUE(ImageFileReadByte(3000, out, file));
    EXPECT_TRUE(ImageFileReadByte(100000, out, file));
    EXPECT_EQ(out, 0xA5);
    EXPECT_FALSE(ImageFileClose(file));
    EXPECT_EQ(ReadFileBytes(Name), content);
}

TEST_F(ImageFileLayer, WritesReadBackAtOnceAndReachTheFileAtClose) {
    WriteFileBytes(Name, Pattern(2048, 2));
    ImageFile* file = nullptr;
    ASSERT_FALSE(ImageFileOpen(Name, 2048, file));

    Bytes expected = Pattern(2048, 2);
    std::uint8_t out = 0;
    ASSERT_FALSE(ImageFileReadByte(10, out, file)); // a block is now held
    // A contiguous run, a rewrite inside it, and writes elsewhere.
    for (unsigned long offset = 100; offset < 200; ++offset) {
        ASSERT_FALSE(ImageFileWriteByte(offset, 0xAA, file));
        expected[offset] = 0xAA;
    }
    ASSERT_FALSE(ImageFileWriteByte(150, 0xBB, file));
    expected[150] = 0xBB;
    ASSERT_FALSE(ImageFileWriteByte(5, 0xCC, file));
    expected[5] = 0xCC;
    ASSERT_FALSE(ImageFileWriteByte(2047, 0xDD, file));
    expected[2047] = 0xDD;
    ASSERT_FALSE(ImageFileWriteByte(2100, 0xEE, file)); // grows the file
    expected.resize(2101, 0x00);
    expected[2100] = 0xEE;

    for (unsigned long offset : {5ul, 100ul, 150ul, 199ul, 200ul, 2047ul, 2100ul}) {
        ASSERT_FALSE(ImageFileReadByte(offset, out, file)) << offset;
        EXPECT_EQ(out, expected[offset]) << offset;
    }
    EXPECT_FALSE(ImageFileClose(file));
    EXPECT_EQ(ReadFileBytes(Name), expected);
}

TEST_F(ImageFileLayer, OperationsOnNoFileFail) {
    std::uint8_t out = 0xA5;
    EXPECT_TRUE(ImageFileReadByte(0, out, nullptr));
    EXPECT_TRUE(ImageFileWriteByte(0, 1, nullptr));
    EXPECT_TRUE(ImageFileClose(nullptr));
    EXPECT_EQ(out, 0xA5);
}

TEST_F(ImageFileLayer, OpenFailsWithoutTouchingOut) {
    ASSERT_EQ(::mkdir(Name, 0755), 0);
    ImageFile* file = reinterpret_cast<ImageFile*>(0x1);
    EXPECT_TRUE(ImageFileOpen(Name, 2048, file));
    EXPECT_EQ(file, reinterpret_cast<ImageFile*>(0x1));
}

// A run that cannot be written out fails the write that forced it out, and
// the close; the bytes before the limit are on the file.
TEST_F(ImageFileLayer, FailedWriteOutIsReportedByTheWriteThatCausedIt) {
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

TEST_F(ImageFileLayer, FailedWriteOutAtCloseIsACloseFailure) {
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

} // namespace
