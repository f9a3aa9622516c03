#include "cli/commands.h"

#include "cli/file_arguments.h"
#include "image/image_file.h"

namespace brenvola {

std::string FilesHelp() {
    return std::string("The images (default ") + ImageFileName + ")";
}

ExitStatus RunOnFiles(std::vector<std::string>& files, ExitStatus whenUnmatched,
                      const std::function<ExitStatus()>& run) {
    bool unmatched = false;
    // The window's image, written the system's way (.\BRENVOLA.E2P on Windows).
    files = ExpandFileArguments(files.empty() ? std::vector<std::string>{ImageFileName} : files,
                                unmatched);
    const ExitStatus status = run();
    return unmatched ? Worse(status, whenUnmatched) : status;
}

} // namespace brenvola
