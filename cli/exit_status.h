#pragma once

#include <string>

namespace brenvola {

// The program's exit statuses, the same for every subcommand; the numbers
// are the documented ones.
enum class ExitStatus : int {
    Ok = 0,      // nothing to report
    Found = 1,   // check: a problem; diff: a difference; set: an image not written
    Failure = 2, // bad input or usage; show, check, diff: a file that cannot be read
};

// The status as the process returns it.
inline int ExitCode(ExitStatus status) {
    return static_cast<int>(status);
}

// The worse of two statuses.
inline ExitStatus Worse(ExitStatus a, ExitStatus b) {
    return a > b ? a : b;
}

// "brenvola-image: <message>" on standard error.
void ReportError(const std::string& message);

// Flushes standard output; a write that failed there (a full disk, a closed
// pipe) is reported and makes the status ExitStatus::Failure.
ExitStatus FinishOutput(ExitStatus status);

} // namespace brenvola
