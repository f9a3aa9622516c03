#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brenvola {

// A fresh folder of its own under the system's temporary folder (made
// exclusively, so that no other test or run shares it), removed with all it
// holds when the object goes. Others may read and enter it, so that a child
// running as an ordinary user can reach it; whatever a test locked down
// inside is opened again so that it can be removed.
class TemporaryFolder {
public:
    TemporaryFolder(); // throws std::runtime_error when no folder can be made
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// The one temporary-folder fixture of the tests: a fresh folder of its own
// (a TemporaryFolder), the process's working folder while the object lives,
// as the program's folder is when it runs. No Qt: the image, window and
// command-line tests share it.
class WorkFolder {
public:
    WorkFolder(); // throws std::runtime_error when no folder can be made
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // The folder's full path, UTF-8.
    const std::string& path() const { return path_; }

private:
    TemporaryFolder folder_;
    std::filesystem::path previous_;
    std::string path_;
};

// The names of the entries of the current folder, UTF-8, sorted.
std::vector<std::string> FolderEntries();

} // namespace brenvola
