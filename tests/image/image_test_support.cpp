/*
 * Gives the image tests their fixture and file helpers. SetUp enters a new work folder and routes
 * the image layer's callbacks into ui; TearDown undoes both.
 */
#include "image_test_support.h"

#include "image/image_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace brenvola {

namespace fs = std::filesystem;

void RecordUi(UiRecord& record) {
    // Both callbacks refer to record, which must live until ImageSetup is called again.
    ImageSetup({[&record](const std::string& text) { record.messages.push_back(text); },
                [&record] { ++record.closeRequests; }});
}

void TempDirTest::SetUp() {
    folder_.emplace();
    RecordUi(ui);
}

void TempDirTest::TearDown() {
    // The callbacks are dropped here because ui is destroyed with the fixture.
    ImageSetup({});
    folder_.reset();
}

void RemoveFile(const std::string& name) {
    std::error_code ignored;
    fs::remove(fs::u8path(name), ignored);
}

void MakeFolder(const std::string& name) {
    std::error_code error;
    // A folder that already exists also fails, as create_directory then returns false.
    ASSERT_TRUE(fs::create_directory(fs::u8path(name), error)) << name << ": " << error.message();
}

void EnterFolder(const std::string& name) {
    std::error_code error;
    fs::current_path(fs::u8path(name), error);
    ASSERT_FALSE(error) << name << ": " << error.message();
}

// The literal is split because a hex escape takes in every hex digit that follows, here the "e".
const char* const AccentedFolder = "Cart\xC3\xB5"
                                   "es";
const char* const AccentedSubfolder = "Jo\xC3\xA3o";

bool IsFolder(const std::string& name) {
    std::error_code ignored;
    return fs::is_directory(fs::u8path(name), ignored);
}

// Values run from 1 to 254: with seed 7 the first bytes are 8 and 39.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // Never 0x00 or 0xFF, so that zero fill and erase stand out.
        bytes[i] = static_cast<std::uint8_t>(1 + (i * 31 + seed) % 254);
    }
    return bytes;
}

Bytes ConfigImageBytes() {
    return Bytes(ConfigImage, ConfigImage + ImageSize);
}

bool operator==(const SettingValue& a, const SettingValue& b) {
    return a.text == b.text && a.number == b.number && a.on == b.on;
}

std::ostream& operator<<(std::ostream& out, const SettingValue& value) {
    return out << "{text \"" << value.text << "\", number " << value.number << ", on " << value.on
               << "}";
}

} // namespace brenvola
