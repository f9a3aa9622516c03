/*
 * Reports errors and settles the final status once output is flushed.
 */
#include "cli/exit_status.h"

#include "common/program_arguments.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace brenvola {

void ReportError(const std::string& message) {
    WriteText(stderr, "brenvola-image: " + message + "\n");
}

ExitStatus FinishOutput(ExitStatus status) {
    errno = 0;
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (!failed) {
        return status;
    }
    // The error flag may stem from an earlier write, leaving errno at 0; EIO then supplies the
    // message.
    ReportError(std::string("standard output: ") + std::strerror(errno != 0 ? errno : EIO));
    return ExitStatus::Failure;
}

} // namespace brenvola
