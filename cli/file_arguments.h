#pragma once

#include <string>
#include <vector>

namespace brenvola {

// FILE arguments: which files they name and how a path is shown, the way of
// the system the program runs on.

// The files that the FILE arguments name, in order. On Windows, where neither
// cmd.exe nor the program's start-up expands them, an argument with * or ? in
// any part after its root (C:\, \\server\share\, \\?\C:\) stands for the
// files that match it, in name order: the parts before the last match
// folders, the last part files (cards\*.E2P, E:\*\BRENVOLA.E2P). A pattern
// that matches nothing is reported on standard error and left out, and
// unmatched becomes true. Elsewhere the shell has expanded them already: the
// arguments as they are.
std::vector<std::string> ExpandFileArguments(const std::vector<std::string>& arguments,
                                             bool& unmatched);

// A path for messages and tables, as the user wrote it: on Windows its
// backslashes stay single (C:\cards\x.e2p); every other character is shown
// as Printable shows it.
std::string PrintablePath(const std::string& path);

} // namespace brenvola
