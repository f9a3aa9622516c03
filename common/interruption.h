#pragma once

namespace brenvola {

// A batch that must not stop in the middle of an image. After
// CatchInterruption, Ctrl-C, a closed terminal and a polite kill (SIGINT,
// SIGHUP, SIGTERM; on Windows Ctrl-C, Ctrl-Break and the console's close) no
// longer end the program at once: they are noted, and the program finishes
// or undoes the image in hand, says what was done and calls EndInterrupted.
void CatchInterruption();

// Whether an interruption has come since CatchInterruption.
bool InterruptionRequested();

// Ends the program as interrupted: on POSIX by the signal that came, with its
// default action, so that the shell and a script around the program see an
// interrupted program (the shell's status 128 + the signal: 130 for Ctrl-C);
// on Windows with STATUS_CONTROL_C_EXIT, as a program ended by Ctrl-C.
[[noreturn]] void EndInterrupted();

// A reader of standard output or error that went away (`| head -1`) no
// longer ends the program: the write fails instead (POSIX: SIGPIPE ignored;
// Windows has no such signal).
void IgnoreBrokenPipe();

} // namespace brenvola
