// The read-back on Windows: an unbuffered handle, read in whole sectors
// into aligned memory whatever the file's length, held to Windows' rule by
// the probe (Wine takes any buffer); through the cache where the volume
// refuses an unbuffered open, saying so.

#include "image/image_read_back.h"
#include "image_test_support.h"
#include "unbuffered_read_probe.h"

#include <gtest/gtest.h>

using namespace brenvola;

namespace {

using ImageReadBackWindows = TempDirTest;

// One file to read back and the answer expected when it is compared with the 2048-byte image. The
// name serves both as the file's name and as the label of a failure; firstDifference is 0 when the
// two are the same.
struct LengthCase {
    const char* name;
    Bytes file;
    bool same;
    std::size_t firstDifference;
};

// Needs an expected image of at least 2048 bytes, since index 2047 is changed below.
std::vector<LengthCase> Lengths(const Bytes& expected) {
    Bytes lastByte = expected;
    // One flipped bit in the very last byte, so a comparison that stops a byte early would miss
    // it.
    lastByte[2047] ^= 0x01;
    Bytes longer = expected;
    // Bytes past the image do not count: the first 2048 still match, so this case expects same.
    // 5000 is no multiple of 512, so the file also ends inside a sector.
    longer.resize(5000, 0x33);
    // A file that ends early first differs where it ends: the 100 bytes of the short one match,
    // giving 100, and the empty one gives 0.
    return {
        {"same.e2p", expected, true, 0},
        {"last.e2p", lastByte, false, 2047},
        {"short.e2p", Bytes(expected.begin(), expected.begin() + 100), false, 100},
        {"long.e2p", longer, true, 0},
        {"empty.e2p", Bytes(), false, 0},
    };
}

TEST_F(ImageReadBackWindows, ReadsPastTheCacheInWholeSectorsWhateverTheLength) {
    const Bytes expected = Pattern(2048, 5);
    for (const LengthCase& c : Lengths(expected)) {
        WriteFileBytes(c.name, c.file);
        // Made anew for each file, after it is written: the constructor zeroes the counters, so
        // the counts below belong to this read-back alone.
        const ScopedUnbufferedReadProbe probe;
        const ReadBack back = ReadBackImage(c.name, expected.data());
        EXPECT_EQ(back.same, c.same) << c.name;
        EXPECT_FALSE(back.error.Failed()) << c.name << " " << back.error.code;
        EXPECT_EQ(back.firstDifference, c.firstDifference) << c.name;
        EXPECT_EQ(back.way, ReadBackWay::Direct) << c.name;
        EXPECT_GE(TheUnbufferedReadProbe.unbufferedReads, 1) << c.name;
        EXPECT_EQ(TheUnbufferedReadProbe.ruleBroken, 0) << c.name;
        EXPECT_EQ(TheUnbufferedReadProbe.bufferedReads, 0) << c.name;
    }
}

TEST_F(ImageReadBackWindows, ReadsThroughTheCacheWhereTheVolumeRefusesAndSaysSo) {
    const Bytes expected = Pattern(2048, 5);
    for (const LengthCase& c : Lengths(expected)) {
        WriteFileBytes(c.name, c.file);
        // With true the unbuffered open fails, yet the answers expected are those of the direct
        // read; only the way differs.
        const ScopedUnbufferedReadProbe probe(true);
        const ReadBack back = ReadBackImage(c.name, expected.data());
        EXPECT_EQ(back.same, c.same) << c.name;
        EXPECT_FALSE(back.error.Failed()) << c.name << " " << back.error.code;
        EXPECT_EQ(back.firstDifference, c.firstDifference) << c.name;
        EXPECT_EQ(back.way, ReadBackWay::Buffered) << c.name;
        EXPECT_EQ(TheUnbufferedReadProbe.unbufferedReads, 0) << c.name;
    }
}

} // namespace
