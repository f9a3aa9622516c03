// brenvola-image: reads, checks and writes configuration images from the
// command line, with the same meaning of every byte as the window.

#include "cli/commands.h"
#include "common/program_arguments.h"

#include <CLI/CLI.hpp>

#ifndef BRENVOLA_VERSION
#define BRENVOLA_VERSION "unknown"
#endif

namespace {

constexpr const char* DefaultFile = "./BRENVOLA.E2P";

constexpr const char* Footer =
    "Exit status: 0 nothing to report; 1 check found a problem, diff a difference, set\n"
    "left an image unwritten; 2 bad input, usage or (show, check, diff) a file that\n"
    "cannot be read. See brenvola-image(1).";

} // namespace

int main(int systemArgc, char** systemArgv) {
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

    ShowOptions show;
    CLI::App* showCommand =
        app.add_subcommand("show", "Every setting as the window shows it after loading FILE.");
    showCommand->add_flag("--json", show.json, "One JSON object, the form that set takes");
    showCommand->add_flag("--secrets", show.secrets, "Also show Pin and Senha");
    show.file = DefaultFile;
    showCommand->add_option("FILE", show.file, "The image (default ./BRENVOLA.E2P)");

    CheckOptions check;
    CLI::App* checkCommand = app.add_subcommand(
        "check", "What a load would replace, what a save would refuse or change, and what the "
                 "device may reject.");
    checkCommand->add_option("FILE", check.files, "The images (default ./BRENVOLA.E2P)");

    SetOptions set;
    CLI::App* setCommand = app.add_subcommand(
        "set", "Load each image as the window does, change the given settings and save it.");
    setCommand->add_option("--profile", set.profile,
                           "A JSON object of settings, as show --json --secrets prints it; - "
                           "reads standard input");
    setCommand
        ->add_option("-s,--set", set.assignments,
                     "KEY=VALUE, one setting (after the profile); may be repeated")
        ->allow_extra_args(false);
    setCommand->add_flag("--create", set.create, "Make a missing image as the first use does");
    setCommand->add_option("FILE", set.files, "The images (default ./BRENVOLA.E2P)");

    DiffOptions diff;
    CLI::App* diffCommand =
        app.add_subcommand("diff", "The settings in which two images differ, side by side.");
    diffCommand->add_flag("--secrets", diff.secrets, "Also show Pin and Senha");
    diffCommand->add_option("FILE_A", diff.fileA, "The first image")->required();
    diffCommand->add_option("FILE_B", diff.fileB, "The second image")->required();

    // A word where the command goes that names none, as git says it.
    const std::string first = argc > 1 ? argv[1] : "-";
    if (first[0] != '-' && first != "show" && first != "check" && first != "set" &&
        first != "diff") {
        ReportError("'" + first + "' is not a command: show, check, set or diff (see --help)");
        return ExitFailure;
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int shown = app.exit(e);
        return shown == 0 ? ExitOk : ExitFailure;
    }

    if (*showCommand) {
        return RunShow(show);
    }
    if (*checkCommand) {
        if (check.files.empty()) {
            check.files.push_back(DefaultFile);
        }
        return RunCheck(check);
    }
    if (*setCommand) {
        if (set.files.empty()) {
            set.files.push_back(DefaultFile);
        }
        return RunSet(set);
    }
    return RunDiff(diff);
}
