#include "cli/file_arguments.h"

#include "cli/terminal_text.h"

namespace brenvola {

std::vector<std::string> ExpandFileArguments(const std::vector<std::string>& arguments,
                                             bool& unmatched) {
    unmatched = false;
    return arguments;
}

std::string PrintablePath(const std::string& path) {
    // A backslash is a character of a name here, shown escaped.
    return Printable(path);
}

} // namespace brenvola
