/*
 * Gives the commands their common handling of FILE arguments, with the window's image as the
 * default.
 */
#include "cli/commands.h"

#include "cli/file_arguments.h"
#include "image/image_file.h"

namespace brenvola {

std::string FilesHelp() {
    return std::string("The images (default ") + ImageFileName + "); a folder means its image";
}

std::string ImageName() {
    const std::string path = ImageFileName;
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    return path.substr(path.find_last_of("/\\") + 1);
}

ExitStatus RunOnFiles(std::vector<std::string>& files, ExitStatus whenUnmatched, bool create,
                      const std::function<ExitStatus()>& run) {
    bool unmatched = false;
    // The window's image, written the system's way (.\BRENVOLA.E2P on Windows).
    files = ExpandFileArguments(files.empty() ? std::vector<std::string>{ImageFileName} : files,
                                create, unmatched);
    const ExitStatus status = run();
    return unmatched ? Worse(status, whenUnmatched) : status;
}

} // namespace brenvola
