#pragma once

#include <cstddef>
#include <string>

namespace brenvola {

// What the launcher checks before it starts the window on a file, and the
// Portuguese text that says why it does not. Paths are full Windows paths.

// The folder part of a full path, with its closing backslash.
std::wstring FolderOf(const std::wstring& path);

// Empty when path names an existing plain file on a disk; otherwise why not.
std::wstring WhyNotAFile(const std::wstring& path);

// Whether path names nothing yet, under the name BRENVOLA.E2P (any case), in
// an existing folder: a card without an image, on which the window makes a
// new, erased one.
bool IsMissingImage(const std::wstring& path);

// The longest working folder a program can be started in, without the
// closing backslash (MAX_PATH less the backslash and the closing null).
constexpr std::size_t LongestWorkingFolder = 258;

// Empty when folder (with its closing backslash) is short enough to be the
// window's working folder; otherwise why not.
std::wstring WhyFolderTooLong(const std::wstring& folder);

// Empty when path is the file the window works on in its folder: its name is
// BRENVOLA.E2P in any case, and the folder's BRENVOLA.E2P is that same file
// (a folder that tells names apart by case could hold another one).
std::wstring WhyNotTheImage(const std::wstring& path);

// Empty when path is not in the program's own folder (by whatever path it is
// reached), which is never a card.
std::wstring WhyNotInProgramFolder(const std::wstring& path, const std::wstring& programFolder);

// Empty when the file can be opened for reading and writing as the window
// opens it; otherwise why not: a write-protected card, a read-only file, a
// file in use by another program, or the system's reason.
std::wstring WhyNotWritable(const std::wstring& path);

// The system's text for an error code, without its closing full stop.
std::wstring SystemReason(unsigned long code);

} // namespace brenvola
