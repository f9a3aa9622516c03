// brenvola-image: reads, checks and writes configuration images from the
// command line, with the same meaning of every byte as the window.

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/profile.h"
#include "cli/terminal_text.h"
#include "common/dll_search.h"
#include "common/file_size_signal.h"
#include "common/program_arguments.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>

#ifndef BRENVOLA_VERSION
#define BRENVOLA_VERSION "unknown"
#endif

namespace brenvola {
namespace {

constexpr const char* Footer =
    "Exit status: 0 nothing to report; 1 check found a problem, diff a difference, set\n"
    "left an image unwritten; 2 bad input, usage or (show, check, diff) a file that\n"
    "cannot be read. See brenvola-image(1).";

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

// An argument that CLI11 takes for an option but that reads as a file name:
// it starts with "-" and holds a dot or a path separator ("-x.E2P"), or a
// file of that name exists.
bool LooksLikeDashedFileName(const std::string& argument) {
    if (argument.size() < 2 || argument[0] != '-') {
        return false;
    }
    std::error_code ignored;
    return argument.find_first_of("./\\") != std::string::npos ||
           std::filesystem::exists(std::filesystem::u8path(argument), ignored);
}

// CLI11's message in this program's words, with every argument made
// printable and a secret's value hidden.
std::string UsageError(std::string message, ProgramArguments& arguments,
                       const std::string& commandNames) {
    const std::string required = "a command is required: " + commandNames;
    const std::pair<const char*, std::string> Wording[] = {
        {"The following argument was not expected: ", "unexpected argument: "},
        {"The following arguments were not expected: ", "unexpected arguments: "},
        {"A subcommand is required", required},
        {"Subcommand required", required},
    };
    for (const auto& [theirs, ours] : Wording) {
        if (message.rfind(theirs, 0) == 0) {
            message = ours + message.substr(std::string(theirs).size());
        }
    }
    // "--profile: 1 required TEXT missing"
    const std::size_t colon = message.find(": 1 required ");
    if (message.rfind("-", 0) == 0 && colon != std::string::npos && message.size() > 8 &&
        message.compare(message.size() - 8, 8, " missing") == 0) {
        message = message.substr(0, colon) + " needs a value";
    }
    message = Printable(message);
    bool dashedFileName = false;
    for (int i = 1; i < arguments.Count(); ++i) {
        const std::string argument = arguments.Values()[i];
        const std::string printed = Printable(argument);
        const std::string shown = ShownArgument(argument);
        if (printed.empty()) {
            continue;
        }
        if (message.rfind("unexpected argument", 0) == 0 &&
            message.find(printed) != std::string::npos && LooksLikeDashedFileName(argument)) {
            dashedFileName = true;
        }
        for (std::size_t at = message.find(printed); shown != printed && at != std::string::npos;
             at = message.find(printed, at + shown.size())) {
            message.replace(at, printed.size(), shown);
        }
        // CLI11 may quote a part of an argument ("--create = Senha=x").
        message = WithSecretHidden(message, argument);
    }
    if (dashedFileName) {
        message += "; a file name that starts with - goes after --";
    }
    return message;
}

ExitStatus Run(int systemArgc, char** systemArgv) {
    // UTF-8 in and out on every system (Windows: the Unicode command line).
    PrepareStandardStreams();
    ProgramArguments arguments(systemArgc, systemArgv);
    const int argc = arguments.Count();
    char** const argv = arguments.Values();

    CLI::App app{"Reads, checks and writes configuration images (BRENVOLA.E2P) of the GPRS "
                 "communicator.",
                 "brenvola-image"};
    app.set_version_flag("--version", std::string("brenvola-image ") + BRENVOLA_VERSION);
    app.require_subcommand(1);
    app.footer(Footer);

    const std::vector<Command> commands = {AddShowCommand(app), AddCheckCommand(app),
                                           AddSetCommand(app), AddDiffCommand(app)};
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
            return shown == 0 ? ExitStatus::Ok : ExitStatus::Failure;
        }
        ReportError(UsageError(e.what(), arguments, commandNames) + " (see --help)");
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
