#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brenvola {

// How a test starts a program beyond its command.
struct ProgramLimits {
    // POSIX only: as an ordinary user when the tests run as root.
    bool unprivileged = false;
    // POSIX only: files may grow to this many bytes and a write past it
    // fails; 0 for no limit.
    unsigned long fileSizeLimit = 0;
};

// Seconds a program may run before it is ended and the test fails: a program
// that hangs (on a FIFO, a serial line) ends the run instead of the test's
// time.
constexpr int ProgramTimeoutSeconds = 60;

// Runs command (the program's path, then its arguments, UTF-8) directly, with
// no shell or command interpreter between, its standard input read from in
// and its standard output and error written to out and err. Returns its exit
// status (128 + the signal's number when a signal ended it), or -1 after
// recording a test failure when it could not be started or did not finish.
int RunProgram(const std::vector<std::string>& command, const ProgramLimits& limits,
               const std::filesystem::path& in, const std::filesystem::path& out,
               const std::filesystem::path& err);

// Gates for programs started together, one for each: a path that the program
// opens and reads (a profile). On POSIX each is a FIFO, in which its program
// waits until Open lets every program through at the same moment, however
// long each took to start; on Windows a file that holds the text at once.
class StartGates {
public:
    StartGates(const std::filesystem::path& folder, std::size_t count, const std::string& text);
    const std::filesystem::path& operator[](std::size_t i) const { return paths_[i]; }
    // Waits until every program has opened its gate (recording a test failure
    // after ProgramTimeoutSeconds), then gives each its text and the end.
    void Open();

private:
    std::vector<std::filesystem::path> paths_;
    std::string text_;
};

// Whether RunProgram can run a program as an ordinary user here.
bool CanRunUnprivileged();

} // namespace brenvola
