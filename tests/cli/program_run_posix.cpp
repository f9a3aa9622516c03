/*
 * Starts a program by fork and exec with its three standard streams on files, then polls until it
 * ends or the deadline passes. The forked child applies the limits to itself, so the test process
 * keeps its own user and file size limit. StartGates holds back programs that read a FIFO: the
 * constructor must make the FIFOs before the programs open them, and Open then releases the
 * readers. RunProgram returns only after its program has ended, so Open has to be called while
 * such runs are still in progress on other threads.
 */
#include "program_run.h"

#include "child_limits_posix.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace brenvola {

namespace {

// In the forked child: the limits, then the program in place of the child.
// A limit that cannot be had is told on standard error, with status 125.
[[noreturn]] void BecomeProgram(const std::vector<std::string>& command,
                                const ProgramLimits& limits, const char* in, const char* out,
                                const char* err) {
    // The files are opened before the limits apply, with the rights of the user running the tests;
    // the descriptors stay usable after the change of user.
    const int inFd = ::open(in, O_RDONLY);
    const int outFd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (inFd < 0 || outFd < 0 || errFd < 0 || ::dup2(inFd, 0) < 0 || ::dup2(outFd, 1) < 0 ||
        ::dup2(errFd, 2) < 0) {
        ::_exit(125);
    }
    // Standard error already leads to the err file here, so the reason for a failed limit ends up
    // where the test reads the program's messages.
    std::string why;
    if (limits.fileSizeLimit != 0) {
        why = LimitFileSize(limits.fileSizeLimit);
    }
    if (why.empty() && limits.unprivileged) {
        why = DropToUnprivilegedUser();
    }
    if (!why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        ::_exit(125);
    }
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(errno));
    ::_exit(127);
}

} // namespace

int RunProgram(const std::vector<std::string>& command, const ProgramLimits& limits,
               const std::filesystem::path& in, const std::filesystem::path& out,
               const std::filesystem::path& err) {
    // Text still buffered at the fork would exist in both processes; emptying the buffers first
    // keeps the child from writing it a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot start " << command.at(0) << ": " << std::strerror(errno);
        return -1;
    }
    if (child == 0) {
        BecomeProgram(command, limits, in.c_str(), out.c_str(), err.c_str());
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(ProgramTimeoutSeconds);
    int raw = 0;
    for (;;) {
        // WNOHANG returns 0 while the child runs, which lets the loop look at the deadline; an
        // interrupted wait is simply tried again after the sleep.
        const pid_t done = ::waitpid(child, &raw, WNOHANG);
        if (done == child) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            ADD_FAILURE() << "lost " << command.at(0) << ": " << std::strerror(errno);
            return -1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &raw, 0);
            ADD_FAILURE() << command.at(0) << " did not finish within " << ProgramTimeoutSeconds
                          << " s";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A program that exits with 2 gives 2; one ended by SIGKILL (9) from elsewhere gives 137.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// The drop is tried in a child that exits at once, since the test process might not get its user
// back afterwards.
bool CanRunUnprivileged() {
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        ::_exit(DropToUnprivilegedUser().empty() ? 0 : 1);
    }
    int raw = 0;
    return ::waitpid(child, &raw, 0) == child && WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
}

StartGates::StartGates(const std::filesystem::path& folder, std::size_t count,
                       const std::string& text)
    : text_(text) {
    for (std::size_t i = 0; i < count; ++i) {
        paths_.push_back(folder / ("gate-" + std::to_string(i)));
        if (::mkfifo(paths_.back().c_str(), 0600) != 0) {
            ADD_FAILURE() << "mkfifo " << paths_.back() << ": " << std::strerror(errno);
        }
    }
}

void StartGates::Open() {
    // A FIFO opens for writing only once its reader has opened it: until
    // then the open fails with ENXIO, and is tried again.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(ProgramTimeoutSeconds);
    // One deadline covers all gates together. Each writer stays open until every gate has been
    // tried, so early programs block in their read meanwhile.
    std::vector<int> writers;
    for (const std::filesystem::path& path : paths_) {
        int fd = -1;
        while ((fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (fd < 0) {
            ADD_FAILURE() << "no program opened " << path << ": " << std::strerror(errno);
            continue;
        }
        writers.push_back(fd);
    }
    for (const int fd : writers) {
        if (::write(fd, text_.data(), text_.size()) != static_cast<ssize_t>(text_.size())) {
            ADD_FAILURE() << "a gate took less than its text: " << std::strerror(errno);
        }
    }
    // A reader sees the end of its text only when the writer closes. With an empty text nothing
    // was written, and this close alone lets the program go on.
    for (const int fd : writers) {
        ::close(fd);
    }
}

} // namespace brenvola
