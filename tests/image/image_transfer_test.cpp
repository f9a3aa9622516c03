#include "fread_probe.h"
#include "image/image_file.h"
#include "image/image_layout.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST(ImageMessages, AreTheFourFileTexts) {
    EXPECT_STREQ(MessageOpenError, "Erro ao tentar abrir arquivo de configura\xC3\xA7\xC3\xA3o");
    EXPECT_STREQ(MessageReadError, "Erro ao tentar ler arquivo de configura\xC3\xA7\xC3\xA3o");
    EXPECT_STREQ(MessageWriteError, "Erro ao tentar gravar arquivo de configura\xC3\xA7\xC3\xA3o");
    EXPECT_STREQ(MessageCloseError, "Erro ao tentar fechar arquivo de configura\xC3\xA7\xC3\xA3o");
}

TEST(ImageFileNameTest, IsBrenvolaE2pInTheWorkingFolder) {
    EXPECT_STREQ(ImageFileName, "./BRENVOLA.E2P");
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
        ::unlink(Name);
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
    ASSERT_EQ(::mkdir(Name, 0755), 0);
    EXPECT_FALSE(LoadImage());
    EXPECT_EQ(ui.messages, Strings{MessageOpenError});
    EXPECT_EQ(ui.closeRequests, 1);
    struct stat info {};
    ASSERT_EQ(::stat(Name, &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST_F(ImageTransfer, DeviceThatIsNotAnImageIsAnOpenError) {
    // Reads nothing, like an empty file, but is not one: no first use.
    ASSERT_EQ(::symlink("/dev/null", Name), 0);
    EXPECT_FALSE(LoadImage());
    EXPECT_EQ(ui.messages, Strings{MessageOpenError});
    EXPECT_EQ(ui.closeRequests, 1);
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
TEST_F(ImageTransfer, DeniedAccessIsAnOpenErrorAndDestroysNothing) {
    for (const DeniedCase& c : DeniedCases) {
        SCOPED_TRACE(c.what);
        ::chmod(".", 0755);
        ::unlink(Name);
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
        EXPECT_EQ(outcome.ui.messages, Strings{MessageOpenError});
        EXPECT_EQ(outcome.ui.closeRequests, 1);
        if (c.fileMode != 0) {
            ::chmod(Name, 0600);
            EXPECT_EQ(ReadFileBytes(Name), content);
        } else {
            EXPECT_FALSE(FileExists(Name));
        }
    }
}

// /dev/full takes no byte: the image cannot be brought to its size.
TEST_F(ImageTransfer, FullDeviceGivesTheOpenErrorAndNoSuccess) {
    ASSERT_EQ(::symlink("/dev/full", Name), 0);
    for (bool (*operation)() : {LoadImage, SaveImage}) {
        ui = {};
        EXPECT_FALSE(operation());
        EXPECT_EQ(ui.messages, Strings{MessageOpenError});
        EXPECT_EQ(ui.closeRequests, 1);
    }
}

// The file cannot grow past 1024 bytes, so the write of the whole image
// fails when it reaches the file at the close.
TEST_F(ImageTransfer, SaveThatCannotBeWrittenOutGivesTheCloseError) {
    WriteFileBytes(Name, Pattern(ImageSize, 13));
    const ChildOutcome outcome = RunInChild(ChildRestriction::FileSizeLimit1024, [] {
        std::memset(ConfigImage, 0x42, ImageSize);
        // A file that is shorter than the image must not look saved either.
        return SaveImage();
    });
    ASSERT_CHILD_RAN(outcome);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.ui.messages, Strings{MessageCloseError});
    EXPECT_EQ(outcome.ui.closeRequests, 1);
}

TEST_F(ImageTransfer, FirstUseThatCannotGrowTheFileGivesTheOpenError) {
    const ChildOutcome outcome = RunInChild(ChildRestriction::FileSizeLimit1024, LoadImage);
    ASSERT_CHILD_RAN(outcome);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.ui.messages, Strings{MessageOpenError});
    EXPECT_EQ(outcome.ui.closeRequests, 1);
}

int OpenDescriptors() {
    int count = 0;
    for (int fd = 0; fd < 1024; ++fd)
        count += ::fcntl(fd, F_GETFD) != -1 ? 1 : 0;
    return count;
}

// The storage fails while the image is read: the file is closed again and
// the program asked to end; nothing claims a loaded image.
TEST_F(ImageTransfer, LoadWhoseReadFailsGivesTheReadError) {
    WriteFileBytes(Name, Pattern(ImageSize, 21));
    const int descriptorsBefore = OpenDescriptors();
    {
        // The first read is the check for a first use, which must still see
        // an existing image.
        ScopedReadFailure failure(1);
        EXPECT_FALSE(LoadImage());
        EXPECT_GT(failure.Calls(), 1);
    }
    EXPECT_EQ(ui.messages, Strings{MessageReadError});
    EXPECT_EQ(ui.closeRequests, 1);
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore) << "the image file was left open";
    EXPECT_EQ(ReadFileBytes(Name), Pattern(ImageSize, 21));
}

TEST_F(ImageTransfer, FailureWithoutUserInterfaceOnlyReportsFalse) {
    ImageSetup({});
    ASSERT_EQ(::mkdir(Name, 0755), 0);
    EXPECT_FALSE(LoadImage());
    EXPECT_FALSE(SaveImage());
}

} // namespace
