// File faults in their Windows forms: the read-only attribute and a file held
// open by another program that does not share it. The POSIX forms are in
// image_file_posix_test.cpp.

#include "image/image_file.h"
#include "image_test_support.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace brenvola;

namespace {

// The image layer's calls are bound here, before windows.h: its LoadImage
// macro renames every later LoadImage to the system's LoadImageA or W.
bool (*const LoadTheImage)() = &LoadImage;
bool (*const SaveTheImage)() = &SaveImage;

} // namespace

#include <windows.h>

namespace {

const char* const Name = "BRENVOLA.E2P";
const wchar_t* const WideName = L"BRENVOLA.E2P";

using Strings = std::vector<std::string>;
using ImageFileWindows = TempDirTest;

TEST(ImageFileNameWindows, IsBrenvolaE2pInTheWorkingFolder) {
    EXPECT_STREQ(ImageFileName, ".\\BRENVOLA.E2P");
}

// The image layer's LoadImage and the system's (a macro for LoadImageA or
// LoadImageW) in one source: each keeps its meaning.
TEST_F(ImageFileWindows, ImageLayerAndSystemLoadImageInOneSource) {
    static_assert(std::is_same_v<decltype(&LoadImage), decltype(&LoadImageA)> ||
                  std::is_same_v<decltype(&LoadImage), decltype(&LoadImageW)>);
    ASSERT_TRUE(LoadTheImage());
    EXPECT_EQ(ReadFileBytes(Name), Bytes(ImageSize, 0xFF));
}

struct OperationCase {
    const char* what;
    bool (*operation)();
};

const OperationCase LoadAndSave[] = {{"load", LoadTheImage}, {"save", SaveTheImage}};

// True when the system lets a write open through the read-only attribute:
// Windows never does, Wine does when it runs as root.
bool ReadOnlyAttributeIsOverridden() {
    const HANDLE probe = CreateFileW(WideName, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(probe);
    return true;
}

// Readable but not writable: no first use, the open message, the bytes kept.
TEST_F(ImageFileWindows, ReadOnlyFileIsAnOpenErrorAndKeepsItsBytes) {
    for (const OperationCase& c : LoadAndSave) {
        SCOPED_TRACE(c.what);
        SetFileAttributesW(WideName, FILE_ATTRIBUTE_NORMAL);
        WriteFileBytes(Name, Pattern(ImageSize, 21));
        ASSERT_TRUE(SetFileAttributesW(WideName, FILE_ATTRIBUTE_READONLY));
        if (ReadOnlyAttributeIsOverridden()) {
            GTEST_SKIP() << "the read-only attribute is not enforced here (Wine running as root)";
        }
        ui = {};

        EXPECT_FALSE(c.operation());
        EXPECT_EQ(ui.messages, Strings{Written::OpenError});
        EXPECT_EQ(ui.closeRequests, 1);
        ASSERT_TRUE(SetFileAttributesW(WideName, FILE_ATTRIBUTE_NORMAL));
        EXPECT_EQ(ReadFileBytes(Name), Pattern(ImageSize, 21));
    }
}

// Another program holds the image open for reading and lets nobody else read
// it. When it lets others write, a plain "wb" open would succeed and empty
// the file: only a missing file may ever be created.
struct HeldOpenCase {
    const char* what;
    DWORD shareMode;
    bool (*operation)();
};

const HeldOpenCase HeldOpenCases[] = {
    {"shares nothing, load", 0, LoadTheImage},
    {"shares nothing, save", 0, SaveTheImage},
    {"shares only writing, load", FILE_SHARE_WRITE, LoadTheImage},
    {"shares only writing, save", FILE_SHARE_WRITE, SaveTheImage},
};

TEST_F(ImageFileWindows, FileHeldOpenWithoutSharingIsAnOpenErrorAndKeepsItsBytes) {
    for (const HeldOpenCase& c : HeldOpenCases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(Name, Pattern(ImageSize, 22));
        const HANDLE held = CreateFileW(WideName, GENERIC_READ, c.shareMode, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE) << GetLastError();
        ui = {};

        const bool result = c.operation();
        CloseHandle(held);
        EXPECT_FALSE(result);
        EXPECT_EQ(ui.messages, Strings{Written::OpenError});
        EXPECT_EQ(ui.closeRequests, 1);
        EXPECT_EQ(ReadFileBytes(Name), Pattern(ImageSize, 22));
    }
}

// While the file is open here, other programs can still read and write it.
TEST_F(ImageFileWindows, OpenImageFileSharesReadingAndWriting) {
    WriteFileBytes(Name, Pattern(ImageSize, 23));
    ImageFile* file = nullptr;
    ASSERT_FALSE(ImageFileOpen(Name, ImageSize, file));

    const HANDLE other =
        CreateFileW(WideName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(other, INVALID_HANDLE_VALUE) << GetLastError();
    if (other != INVALID_HANDLE_VALUE) {
        CloseHandle(other);
    }
    EXPECT_FALSE(ImageFileClose(file));
}

} // namespace
