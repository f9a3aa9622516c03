#include "cli/commands.h"

#include "cli/file_arguments.h"
#include "image/image_file.h"

std::string FilesHelp() {
    return std::string("The images (default ") + ImageFileName + ")";
}

std::vector<std::string> CommandFiles(const std::vector<std::string>& files, bool& unmatched) {
    // The window's image, written the system's way (.\BRENVOLA.E2P on Windows).
    return ExpandFileArguments(files.empty() ? std::vector<std::string>{ImageFileName} : files,
                               unmatched);
}
