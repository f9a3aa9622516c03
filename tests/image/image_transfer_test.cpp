#include "image/image_file.h"
#include "image/image_layout.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace brenvola;

namespace {

const char* const Name = "BRENVOLA.E2P";

using Strings = std::vector<std::string>;

class ImageTransfer : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Something that is neither a file's content nor the erased state.
        std::memset(ConfigImage, 0x5C, ImageSize);
    }
};

// The open, read and close messages are checked where a failure shows them.
// A save writes the image as one run, so a failing write shows up at the
// close: the write message is never shown by a real file, and is checked
// here alone.
TEST(ImageMessages, WriteErrorIsTheWrittenText) {
    EXPECT_STREQ(MessageWriteError, Written::WriteError);
}

// First use: no image yet, or an empty file. Both become the erased image,
// on disk and in memory, without a word to the user.
struct FirstUseCase {
    const char* what;
    bool createEmptyFile;
};

TEST_F(ImageTransfer, FirstUseCreatesTheErasedImageSilently) {
    for (const FirstUseCase& c :
         {FirstUseCase{"no file", false}, FirstUseCase{"empty file", true}}) {
        RemoveFile(Name);
        std::memset(ConfigImage, 0x5C, ImageSize);
        if (c.createEmptyFile) {
            WriteFileBytes(Name, {});
        }
        EXPECT_TRUE(LoadImage()) << c.what;
        EXPECT_EQ(ReadFileBytes(Name), Bytes(ImageSize, 0xFF)) << c.what;
        EXPECT_EQ(ConfigImageBytes(), Bytes(ImageSize, 0xFF)) << c.what;
    }
    EXPECT_EQ(ui.messages, Strings{});
    EXPECT_EQ(ui.closeRequests, 0);
}

TEST_F(ImageTransfer, FirstUseInAnAccentedFolderCreatesTheImageThere) {
    MakeFolder(AccentedFolder);
    EnterFolder(AccentedFolder);
    MakeFolder(AccentedSubfolder);
    EnterFolder(AccentedSubfolder);
    EXPECT_TRUE(LoadImage());
    EXPECT_EQ(FolderEntries(), Strings{"BRENVOLA.E2P"});
    EXPECT_EQ(ReadFileBytes(Name), Bytes(ImageSize, 0xFF));
    EXPECT_EQ(ui.messages, Strings{});
}

TEST_F(ImageTransfer, LoadReadsAnExistingImageWithoutChangingIt) {
    WriteFileBytes(Name, Pattern(ImageSize, 7));
    EXPECT_TRUE(LoadImage());
    EXPECT_EQ(ConfigImageBytes(), Pattern(ImageSize, 7));
    EXPECT_EQ(ReadFileBytes(Name), Pattern(ImageSize, 7));
    EXPECT_EQ(ui.messages, Strings{});
    EXPECT_EQ(ui.closeRequests, 0);
}

TEST_F(ImageTransfer, ShortFileIsExtendedOnDiskAndLoadsWithZeros) {
    WriteFileBytes(Name, Pattern(100, 8));
    EXPECT_TRUE(LoadImage());

    Bytes expected = Pattern(100, 8);
    expected.resize(ImageSize, 0x00);
    EXPECT_EQ(ReadFileBytes(Name), expected);
    EXPECT_EQ(ConfigImageBytes(), expected);
    EXPECT_EQ(ui.messages, Strings{});
}

TEST_F(ImageTransfer, LongFileKeepsItsTailAndLengthThroughLoadAndSave) {
    const Bytes original = Pattern(3000, 9);
    WriteFileBytes(Name, original);
    ASSERT_TRUE(LoadImage());
    EXPECT_EQ(ConfigImageBytes(), Bytes(original.begin(), original.begin() + ImageSize));

    for (std::size_t i = 0; i < ImageSize; ++i) {
        ConfigImage[i] = static_cast<std::uint8_t>(~ConfigImage[i]);
    }
    ASSERT_TRUE(SaveImage());

    const Bytes after = ReadFileBytes(Name);
    ASSERT_EQ(after.size(), 3000u);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + ImageSize), ConfigImageBytes());
    EXPECT_EQ(Bytes(after.begin() + ImageSize, after.end()),
              Bytes(original.begin() + ImageSize, original.end()));
    EXPECT_EQ(ui.messages, Strings{});
}

TEST_F(ImageTransfer, SaveThenLoadGivesBackTheSameImage) {
    WriteFileBytes(Name, Bytes(ImageSize, 0xFF));
    const Bytes image = Pattern(ImageSize, 11);
    std::copy(image.begin(), image.end(), ConfigImage);
    ASSERT_TRUE(SaveImage());
    std::memset(ConfigImage, 0, ImageSize);
    ASSERT_TRUE(LoadImage());
    EXPECT_EQ(ConfigImageBytes(), image);
    EXPECT_EQ(ReadFileBytes(Name), image);
}

// The PIN and the password go to the image and nowhere else.
TEST_F(ImageTransfer, SaveWritesNothingButTheImage) {
    ASSERT_TRUE(LoadImage());
    SettingValues values = ImageDecodeSettings(ConfigImage);
    values[SettingId::Pin].text = "4321";
    values[SettingId::Senha].text = "segredo";
    ImageEncodeSettings(values, ConfigImage);
    ASSERT_TRUE(SaveImage());

    EXPECT_EQ(FolderEntries(), Strings{"BRENVOLA.E2P"});
    const Bytes file = ReadFileBytes(Name);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 204)), "4321");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 241)), "segredo");
}

// An image that is there but cannot be used ends the program with the open
// message, and the file is left exactly as it was.
TEST_F(ImageTransfer, FolderInPlaceOfTheImageIsAnOpenError) {
    MakeFolder(Name);
    EXPECT_FALSE(LoadImage());
    EXPECT_EQ(ui.messages, Strings{Written::OpenError});
    EXPECT_EQ(ui.closeRequests, 1);
    EXPECT_TRUE(IsFolder(Name));
}

TEST_F(ImageTransfer, FailureWithoutUserInterfaceOnlyReportsFalse) {
    ImageSetup({});
    MakeFolder(Name);
    EXPECT_FALSE(LoadImage());
    EXPECT_FALSE(SaveImage());
}

} // namespace
