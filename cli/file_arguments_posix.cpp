#include "cli/file_arguments.h"

#include "cli/terminal_text.h"

#include <strings.h>
#include <sys/stat.h>

namespace brenvola {

namespace {

// A folder, through any symbolic link (/media/card as a link to the mount).
bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The part after the last slash, trailing slashes aside.
std::string LastName(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path.substr(path.find_last_of('/') + 1);
}

} // namespace

std::vector<std::string> ExpandFileArguments(const std::vector<std::string>& arguments,
                                             bool /*create*/, bool& unmatched) {
    // The shell has expanded the patterns: only folders stand for something else.
    unmatched = false;
    const std::string image = ImageName();
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        if (!IsFolder(argument) || ::strcasecmp(LastName(argument).c_str(), image.c_str()) == 0) {
            files.push_back(argument);
        } else if (argument.back() == '/') {
            files.push_back(argument + image);
        } else {
            files.push_back(argument + "/" + image);
        }
    }
    return files;
}

std::string PrintablePath(const std::string& path) {
    // A backslash is a character of a name here, shown escaped.
    return Printable(path);
}

} // namespace brenvola
