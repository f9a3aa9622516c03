#pragma once

// POSIX only: the limits a test puts on a child process (forked by the test)
// before it runs test code or execs a program. The one way a test acts as an
// ordinary user, so that file and folder modes deny access even when the
// tests run as root, and the one way it makes a write fail as on a full card.

#include <string>

namespace brenvola {

// In a forked child: becomes nobody (uid 65534, gid 65534, no supplementary
// groups) when running as root, and stays as it is otherwise. Returns an
// empty text, or why it could not.
std::string DropToUnprivilegedUser();

// In a forked child: files may grow to bytes and no further (RLIMIT_FSIZE,
// which binds root too), with SIGXFSZ at its default as a shell leaves it:
// a program that does not ignore it is ended by a write past the limit.
// Returns an empty text, or why it could not.
std::string LimitFileSize(unsigned long bytes);

// Hands the current folder and everything in it to that user; does nothing
// when not root.
void GiveFolderToUnprivilegedUser();

} // namespace brenvola
