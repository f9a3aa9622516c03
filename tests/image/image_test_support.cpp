#include "image_test_support.h"

#include "image/image_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

namespace {

// Lets the test's own cleanup remove what a test locked down: folders that
// may not be entered or written, files marked read-only. Links are not
// followed, so that nothing outside the folder is touched.
void MakeRemovable(const fs::path& dir) {
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(dir, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        const fs::file_type type = it->symlink_status(ignored).type();
        if (type == fs::file_type::directory) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        } else if (type == fs::file_type::regular) {
            fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add, ignored);
        }
    }
}

// A new folder of our own under the system's temporary folder.
fs::path MakeUniqueFolder() {
    std::random_device seed;
    std::mt19937_64 rng(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("brenvola-image-" + std::to_string(rng() % 1000000000));
        std::error_code error;
        if (fs::create_directory(candidate, error)) {
            return candidate;
        }
    }
    return {};
}

} // namespace

void RecordUi(UiRecord& record) {
    ImageSetup({[&record](const std::string& text) { record.messages.push_back(text); },
                [&record] { ++record.closeRequests; }});
}

void TempDirTest::SetUp() {
    const fs::path dir = MakeUniqueFolder();
    ASSERT_FALSE(dir.empty()) << "cannot make a temporary folder";
    dir_ = dir.u8string();
    // Readable by the ordinary user that some scenarios run as.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    previousDir_ = fs::current_path().u8string();
    std::error_code error;
    fs::current_path(dir, error);
    ASSERT_FALSE(error) << error.message();
    RecordUi(ui);
}

void TempDirTest::TearDown() {
    ImageSetup({});
    if (!previousDir_.empty()) {
        std::error_code error;
        fs::current_path(fs::u8path(previousDir_), error);
        EXPECT_FALSE(error) << error.message();
    }
    if (!dir_.empty()) {
        MakeRemovable(fs::u8path(dir_));
        std::error_code ignored;
        fs::remove_all(fs::u8path(dir_), ignored);
    }
}

void RemoveFile(const std::string& name) {
    std::error_code ignored;
    fs::remove(fs::u8path(name), ignored);
}

void MakeFolder(const std::string& name) {
    std::error_code error;
    ASSERT_TRUE(fs::create_directory(fs::u8path(name), error)) << name << ": " << error.message();
}

void EnterFolder(const std::string& name) {
    std::error_code error;
    fs::current_path(fs::u8path(name), error);
    ASSERT_FALSE(error) << name << ": " << error.message();
}

const char* const AccentedFolder = "Cart\xC3\xB5"
                                   "es";
const char* const AccentedSubfolder = "Jo\xC3\xA3o";

bool IsFolder(const std::string& name) {
    std::error_code ignored;
    return fs::is_directory(fs::u8path(name), ignored);
}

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

std::vector<std::string> FolderEntries() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
        names.push_back(entry.path().filename().u8string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool operator==(const SettingValue& a, const SettingValue& b) {
    return a.text == b.text && a.number == b.number && a.on == b.on;
}

std::ostream& operator<<(std::ostream& out, const SettingValue& value) {
    return out << "{text \"" << value.text << "\", number " << value.number << ", on " << value.on
               << "}";
}
