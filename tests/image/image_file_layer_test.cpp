/*
 * Checks the file operations beneath loading and saving an image: bringing a file to a length,
 * peeking at one byte, and opening, reading, writing and closing. The calls return true for
 * failure, so success is tested with EXPECT_FALSE. An open hands out an ImageFile that reads and
 * writes then take. Written bytes are visible to reads at once but are looked for in the file only
 * after the close, whose own result must be checked as well.
 */
#include "image/image_file.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace brenvola;

namespace {

const char* const Name = "BRENVOLA.E2P";

using ImageFileLayer = TempDirTest;

struct EnsureSizeCase {
    const char* what;
    bool exists;
    // Must be 0 when the file does not exist, because the result is compared with a pattern of
    // this length.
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
        // The rows share one folder and one name, so the file of the row before has to go first.
        RemoveFile(Name);
        const Bytes before = Pattern(c.before, 3);
        if (c.exists) {
            WriteFileBytes(Name, before);
        }
        EXPECT_FALSE(ImageFileEnsureSize(Name, c.required)) << c.what;

        const Bytes after = ReadFileBytes(Name);
        // Has to stop the test on a mismatch: the comparison below reads before.size() bytes from
        // the result and would run past a shorter one.
        ASSERT_EQ(after.size(), c.after) << c.what;
        EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << c.what;
        // Only added bytes are visited. A file of 100 bytes brought to 2048 must hold 1948 zeros
        // from index 100 on, and a file that did not grow skips the loop.
        for (std::size_t i = before.size(); i < after.size(); ++i) {
            ASSERT_EQ(after[i], 0x00) << c.what << " at " << i;
        }
    }
}

TEST_F(ImageFileLayer, EnsureSizeDoesNotTouchAFileOfExactlyTheLength) {
    WriteFileBytes(Name, Pattern(2048, 9));
    const auto before = std::filesystem::last_write_time(Name);

    EXPECT_FALSE(ImageFileEnsureSize(Name, 2048));

    EXPECT_EQ(ReadFileBytes(Name), Pattern(2048, 9));
    // Writing the same bytes again would pass the content check, so the time of the last write is
    // compared too.
    EXPECT_EQ(std::filesystem::last_write_time(Name), before);
}

TEST_F(ImageFileLayer, EnsureSizeNeverEmptiesAnExistingFileItCannotOpen) {
    // A folder where the file should be: "rb+" fails, and the fallback may
    // only create a missing file.
    MakeFolder(Name);
    EXPECT_TRUE(ImageFileEnsureSize(Name, 2048));
    // The refused call must also leave the folder in place, not replace it with a file.
    EXPECT_TRUE(IsFolder(Name));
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
        RemoveFile(Name);
        // A missing file gets empty content, since -1 cannot serve as a length.
        const Bytes content = Pattern(c.fileSize < 0 ? 0 : c.fileSize, 5);
        if (c.fileSize >= 0) {
            WriteFileBytes(Name, content);
        }
        std::uint8_t out = 0xA5;
        EXPECT_EQ(ImageFilePeekByte(Name, c.offset, out), c.fails) << c.what;
        // The content is indexed only in rows that expect success. Offsets such as 5000 lie
        // outside the 100 bytes and must not be looked up.
        EXPECT_EQ(out, c.fails ? 0xA5 : content[c.offset]) << c.what;
    }
}

TEST_F(ImageFileLayer, PeekByteFailsOnAFolder) {
    MakeFolder(Name);
    std::uint8_t out = 0xA5;
    EXPECT_TRUE(ImageFilePeekByte(Name, 0, out));
    EXPECT_EQ(out, 0xA5);
}

TEST_F(ImageFileLayer, ReadByteReadsEveryByteAndFailsPastTheEnd) {
    // Longer than the 2048 asked for at the open, which shows that this length is a minimum and
    // does not limit reads. The last readable offset is 2999.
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
    // The two failed reads before this must not make the close fail.
    EXPECT_FALSE(ImageFileClose(file));
    EXPECT_EQ(ReadFileBytes(Name), content);
}

TEST_F(ImageFileLayer, WritesReadBackAtOnceAndReachTheFileAtClose) {
    WriteFileBytes(Name, Pattern(2048, 2));
    ImageFile* file = nullptr;
    ASSERT_FALSE(ImageFileOpen(Name, 2048, file));

    // Mirrors every write made below, so that it can be compared with the reads and, at the end,
    // with the whole file.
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
    // A write at offset 2100 makes the file 2101 bytes long, and the skipped bytes 2048 to 2099
    // must read as zero.
    expected.resize(2101, 0x00);
    expected[2100] = 0xEE;

    // Read before the close. Offset 150 must give the later of its two writes, and 199 and 200 lie
    // on either side of the end of the run, so 200 still holds the original pattern.
    for (unsigned long offset : {5ul, 100ul, 150ul, 199ul, 200ul, 2047ul, 2100ul}) {
        ASSERT_FALSE(ImageFileReadByte(offset, out, file)) << offset;
        EXPECT_EQ(out, expected[offset]) << offset;
    }
    EXPECT_FALSE(ImageFileClose(file));
    EXPECT_EQ(ReadFileBytes(Name), expected);
}

// Paths are UTF-8 on every system, folder names outside ASCII included: the
// file must appear under exactly that name.
TEST_F(ImageFileLayer, PathsAreUtf8) {
    MakeFolder(AccentedFolder);
    const std::string folder = std::string(AccentedFolder) + "/" + AccentedSubfolder;
    MakeFolder(folder);
    const std::string path = folder + "/" + Name;

    EXPECT_FALSE(ImageFileEnsureSize(path.c_str(), 2048));
    EXPECT_EQ(ReadFileBytes(path), Bytes(2048, 0x00));
    ImageFile* file = nullptr;
    ASSERT_FALSE(ImageFileOpen(path.c_str(), 2048, file));
    EXPECT_FALSE(ImageFileWriteByte(7, 0x42, file));
    EXPECT_FALSE(ImageFileClose(file));
    std::uint8_t out = 0;
    EXPECT_FALSE(ImageFilePeekByte(path.c_str(), 7, out));
    EXPECT_EQ(out, 0x42);
    // A folder name converted wrongly on any of these calls would appear as a second entry.
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{AccentedFolder});
}

TEST_F(ImageFileLayer, OperationsOnNoFileFail) {
    std::uint8_t out = 0xA5;
    EXPECT_TRUE(ImageFileReadByte(0, out, nullptr));
    EXPECT_TRUE(ImageFileWriteByte(0, 1, nullptr));
    EXPECT_TRUE(ImageFileClose(nullptr));
    // One check serves all the calls above: none of them may have stored a byte.
    EXPECT_EQ(out, 0xA5);
}

TEST_F(ImageFileLayer, OpenFailsWithoutTouchingOut) {
    MakeFolder(Name);
    // A marker address that is compared but never dereferenced. A null pointer here would not
    // reveal an open that clears the pointer when it fails.
    ImageFile* file = reinterpret_cast<ImageFile*>(0x1);
    EXPECT_TRUE(ImageFileOpen(Name, 2048, file));
    EXPECT_EQ(file, reinterpret_cast<ImageFile*>(0x1));
}

} // namespace
