#pragma once

// POSIX only: the one way a test acts as an ordinary user, so that file and
// folder modes deny access even when the tests run as root. A child process
// (forked by the test) drops to nobody/nogroup; a forked child may then run
// test code or exec a program.

#include <string>

// In a forked child: becomes nobody (uid 65534, gid 65534, no supplementary
// groups) when running as root, and stays as it is otherwise. Returns an
// empty text, or why it could not.
std::string DropToUnprivilegedUser();

// Hands the current folder and everything in it to that user; does nothing
// when not root.
void GiveFolderToUnprivilegedUser();
