#pragma once

#include <string>
#include <vector>

namespace brenvola {

// FILE arguments: which files they name and how a path is shown, the way of
// the system the program runs on.

// The files that the FILE arguments name, in order.
//
// An argument that names a folder (a card's root E:\ or /media/card, a
// card's folder new/ana/) stands for the image in it: the folder joined with
// BRENVOLA.E2P by the system's separator, or directly after a separator the
// argument ends with (E:\BRENVOLA.E2P, not E:\\BRENVOLA.E2P). A folder that
// is itself named BRENVOLA.E2P is a misplaced image, not a card: kept as
// given, so that it is reported rather than an image made inside it.
//
// On Windows, where neither cmd.exe nor the program's start-up expands them,
// an argument with * or ? in any part after its root (C:\, \\server\share\,
// \\?\C:\) stands for the files that match it, in name order: the parts
// before the last match folders, a last part with * or ? files
// (cards\*.E2P). A last part without them (E:\*\BRENVOLA.E2P) is that file
// in each folder the rest matched, where it exists, or with create (set
// --create, preparing blank cards) in every one of those folders. A pattern
// that ends in a separator (new\*\) is the same pattern followed by
// BRENVOLA.E2P. A pattern that matches nothing is reported on standard error
// and left out, and unmatched becomes true. Elsewhere the shell has expanded
// patterns already.
std::vector<std::string> ExpandFileArguments(const std::vector<std::string>& arguments, bool create,
                                             bool& unmatched);

// The image's own name, BRENVOLA.E2P: the window's default image without its
// folder.
std::string ImageName();

// A path for messages and tables, as the user wrote it: on Windows its
// backslashes stay single (C:\cards\x.e2p); every other character is shown
// as Printable shows it.
std::string PrintablePath(const std::string& path);

} // namespace brenvola
