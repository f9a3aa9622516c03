/*
 * Gives a test a private folder as its current directory and removes it afterwards. WorkFolder
 * holds a TemporaryFolder and remembers the previous directory, so destruction runs in two steps:
 * step out first, then unlock and delete. Cleanup errors are ignored, while a failure to create or
 * enter the folder throws.
 */
#include "work_folder.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace brenvola {

namespace fs = std::filesystem;

namespace {

// A new folder of our own under the system's temporary folder.
fs::path MakeUniqueFolder() {
    std::random_device seed;
    std::mt19937_64 rng(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate =
            fs::temp_directory_path() / ("brenvola-test-" + std::to_string(rng() % 1000000000));
        std::error_code error;
        // Returns false without an error when the name already exists, so a folder made by another
        // run is never adopted; the loop draws a new number, up to 100 times.
        if (fs::create_directory(candidate, error)) {
            return candidate;
        }
    }
    throw std::runtime_error("cannot make a temporary working folder");
}

// Lets the cleanup remove what a test locked down: folders that may not be
// entered or written, files marked read-only. Links are not followed, so that
// nothing outside the folder is touched.
void MakeRemovable(const fs::path& dir) {
    std::error_code ignored;
    // The top folder comes first, since it cannot be listed while locked.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(dir, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // Reads the type of the link itself, so a symbolic link matches neither branch below.
        const fs::file_type type = it->symlink_status(ignored).type();
        if (type == fs::file_type::directory) {
            // Must happen before the increment, which is what descends into this folder.
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        } else if (type == fs::file_type::regular) {
            fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add, ignored);
        }
    }
}

} // namespace

TemporaryFolder::TemporaryFolder() : folder_(MakeUniqueFolder()) {
    // Set explicitly because the umask may have narrowed the mode at creation; the result is 0755.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    MakeRemovable(folder_);
    fs::remove_all(folder_, ignored);
}

WorkFolder::WorkFolder() : previous_(fs::current_path()) {
    path_ = folder_.folder().u8string();
    std::error_code error;
    fs::current_path(folder_.folder(), error);
    if (error) {
        throw std::runtime_error("cannot enter the temporary working folder");
    }
}

WorkFolder::~WorkFolder() {
    std::error_code ignored;
    // Runs before the folder_ member is destroyed, so the process is no longer inside the folder
    // being removed.
    fs::current_path(previous_, ignored);
}

std::vector<std::string> FolderEntries() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.push_back(entry.path().filename().u8string());
    }
    // Directory iteration has no defined order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace brenvola
