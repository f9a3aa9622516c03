/*
 * Runs a scenario in a forked child and brings its outcome back through a pipe as text. The child
 * applies the restriction, records the user interface calls and sends one report: S with a reason
 * if the restriction failed, or R with the serialized result. The parent reads until the pipe ends
 * or the deadline passes, reaps the child and turns the report into a ChildOutcome.
 */
#include "image_test_posix.h"

#include "common/file_size_signal.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace brenvola {

namespace {

constexpr int ChildTimeoutMs = 20000;

// A true result with 2 close requests and the message "x" becomes "12", a line break, "x" and a
// line break. Messages must be single lines, since Deserialize splits at line breaks.
std::string Serialize(bool result, const UiRecord& record) {
    std::string out = result ? "1" : "0";
    out += std::to_string(record.closeRequests) + "\n";
    for (const std::string& message : record.messages) {
        out += message + "\n";
    }
    return out;
}

void Deserialize(const std::string& data, ChildOutcome& outcome) {
    std::istringstream in(data);
    std::string line;
    std::getline(in, line);
    outcome.result = !line.empty() && line[0] == '1';
    outcome.ui.closeRequests = line.size() > 1 ? std::atoi(line.c_str() + 1) : 0;
    while (std::getline(in, line)) {
        outcome.ui.messages.push_back(line);
    }
}

// A pipe may accept only part of the data, hence the loop. An error ends it silently, and the
// parent judges by what arrived.
void WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

// In the child: applies the restriction; returns an empty text or why not.
std::string Restrict(ChildRestriction restriction) {
    switch (restriction) {
    case ChildRestriction::None:
        return {};
    case ChildRestriction::Unprivileged:
        return DropToUnprivilegedUser();
    case ChildRestriction::FileSizeLimit1024: {
        // The limit as a shell sets it, then the programs' own start-up.
        const std::string why = LimitFileSize(ChildFileSizeLimit);
        // With SIGXFSZ ignored, a write beyond the limit fails with EFBIG instead of ending the
        // process.
        IgnoreFileSizeSignal();
        return why;
    }
    }
    return "unknown restriction";
}

} // namespace

ChildOutcome RunInChild(ChildRestriction restriction, const std::function<bool()>& scenario) {
    ChildOutcome outcome;
    int fds[2];
    if (::pipe(fds) != 0) {
        outcome.problem = "pipe failed";
        return outcome;
    }
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        outcome.problem = "fork failed";
        return outcome;
    }
    if (pid == 0) {
        ::close(fds[0]);
        const std::string why = Restrict(restriction);
        if (!why.empty()) {
            WriteAll(fds[1], "S" + why);
            ::_exit(0);
        }
        UiRecord record;
        // The child has its own copy of memory, so this leaves the parent's routing as it was.
        RecordUi(record);
        const bool result = scenario();
        WriteAll(fds[1], "R" + Serialize(result, record));
        ::_exit(0);
    }

    ::close(fds[1]);
    // The parent's write end is closed by now; were it open, the read below would never see the
    // end of the pipe.
    std::string data;
    bool timedOut = false;
    // One deadline covers the whole report, so a child that keeps sending small pieces cannot
    // extend it.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(ChildTimeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) {
            continue; // timeout or signal: the deadline decides
        }
        char buffer[512];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    // Killing comes before waitpid, which would otherwise block on a hung child.
    if (timedOut) {
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);

    // The timeout is tested first so that a partial report is not decoded.
    if (timedOut) {
        outcome.problem = "child did not finish";
    } else if (data.empty() || (data[0] != 'R' && data[0] != 'S')) {
        outcome.problem = "child ended without a report";
    } else if (data[0] == 'S') {
        outcome.skipped = true;
        outcome.problem = data.substr(1);
    } else {
        outcome.ran = true;
        Deserialize(data.substr(1), outcome);
    }
    return outcome;
}

} // namespace brenvola
