// brenvola-image: reads, checks and writes configuration images from the
// command line, with the same meaning of every byte as the window.

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/program.h"
#include "cli/shown_argument.h"
#include "cli/terminal_text.h"
#include "cli/usage_error.h"
#include "common/dll_search.h"
#include "common/file_size_signal.h"
#include "common/program_arguments.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

namespace brenvola {
namespace {

// "show, check, set or diff"
std::string CommandNames(const std::vector<Command>& commands) {
    std::string names;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        names += (i == 0                     ? ""
                  : i + 1 == commands.size() ? " or "
                                             : ", ") +
                 commands[i].app->get_name();
    }
    return names;
}

ExitStatus Run(int systemArgc, char** systemArgv) {
    // UTF-8 in and out on every system (Windows: the Unicode command line).
    PrepareStandardStreams();
    ProgramArguments arguments(systemArgc, systemArgv);
    const int argc = arguments.Count();
    char** const argv = arguments.Values();

    CLI::App app;
    const std::vector<Command> commands = SetUpProgram(app);
    const std::string commandNames = CommandNames(commands);

    if (argc < 2) {
        std::fputs(app.help().c_str(), stderr);
        return ExitStatus::Failure;
    }
    // A word where the command goes that names none, as git says it.
    const std::string first = argv[1];
    const bool isCommand =
        std::any_of(commands.begin(), commands.end(),
                    [&first](const Command& c) { return c.app->get_name() == first; });
    if (first.empty() || (first[0] != '-' && !isCommand)) {
        ReportError("'" + ShownArgument(first) + "' is not a command: " + commandNames +
                    " (see --help)");
        return ExitStatus::Failure;
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) { // --help, --version
            std::ostringstream out;
            std::ostringstream err;
            const int shown = app.exit(e, out, err);
            WriteText(stdout, out.str());
            WriteText(stderr, err.str());
            // A help that did not reach its file is a failed output too.
            return FinishOutput(shown == 0 ? ExitStatus::Ok : ExitStatus::Failure);
        }
        const std::vector<std::string> typed(argv, argv + argc);
        ReportError(UsageError(e, app, typed, commandNames) + " (see --help)");
        return ExitStatus::Failure;
    }

    for (const Command& command : commands) {
        if (*command.app) {
            return command.run();
        }
    }
    return ExitStatus::Failure; // require_subcommand(1) leaves no other way here
}

} // namespace
} // namespace brenvola

int main(int systemArgc, char** systemArgv) {
    brenvola::HardenDllSearch();
    brenvola::IgnoreFileSizeSignal();
    return brenvola::ExitCode(brenvola::Run(systemArgc, systemArgv));
}
