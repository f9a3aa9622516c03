#pragma once

#include "image/image_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "image_file_bytes.h"
#include "work_folder.h"
#include "written_texts.h"

namespace brenvola {

using Bytes = ImageBytes;

// What the image layer showed and requested through ImageSetup.
struct UiRecord {
    std::vector<std::string> messages;
    int closeRequests = 0;
};

// Routes the image layer's message box and close request into record.
void RecordUi(UiRecord& record);

// The image tests' fixture: each test in a WorkFolder of its own, with the
// image layer's message box and close request recorded.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    UiRecord ui;

private:
    std::optional<WorkFolder> folder_;
};

// Plain file helpers in the current folder, beside those of image_file_bytes.h.
// Names are UTF-8.
Bytes Pattern(std::size_t size, std::uint8_t seed);
Bytes ConfigImageBytes();
void RemoveFile(const std::string& name);
void MakeFolder(const std::string& name);
bool IsFolder(const std::string& name);
// Makes name (relative to the current folder) the current folder.
void EnterFolder(const std::string& name);

// Folder names outside ASCII, as UTF-8: "Cartões" and "João".
extern const char* const AccentedFolder;
extern const char* const AccentedSubfolder;

bool operator==(const SettingValue& a, const SettingValue& b);
std::ostream& operator<<(std::ostream& out, const SettingValue& value);

} // namespace brenvola
