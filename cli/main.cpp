// brenvola-image: reads, checks and writes configuration images from the
// command line, with the same meaning of every byte as the window.

#include "cli/commands.h"
#include "cli/file_arguments.h"
#include "common/program_arguments.h"
#include "image/image_file.h"

#include <CLI/CLI.hpp>
#include <sstream>

#ifndef BRENVOLA_VERSION
#define BRENVOLA_VERSION "unknown"
#endif

namespace {

// The window's image, written the system's way (.\BRENVOLA.E2P on Windows).
const char* const DefaultFile = ImageFileName;
const std::string DefaultNote = std::string(" (default ") + DefaultFile + ")";

constexpr const char* Footer =
    "Exit status: 0 nothing to report; 1 check found a problem, diff a difference, set\n"
    "left an image unwritten; 2 bad input, usage or (show, check, diff) a file that\n"
    "cannot be read. See brenvola-image(1).";

// show and diff take one image per FILE: a pattern must match exactly one.
bool ExpandToOne(std::string& file) {
    bool unmatched = false;
    const std::vector<std::string> files = ExpandFileArguments({file}, unmatched);
    if (files.size() > 1) {
        ReportError(PrintablePath(file) + ": matches " + std::to_string(files.size()) +
                    " files, not one");
        return false;
    }
    if (!files.empty()) {
        file = files.front();
    }
    return !unmatched;
}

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
    showCommand->add_option("FILE", show.file, "The image" + DefaultNote);

    CheckOptions check;
    CLI::App* checkCommand = app.add_subcommand(
        "check", "What a load would replace, what a save would refuse or change, and what the "
                 "device may reject.");
    checkCommand->add_option("FILE", check.files, "The images" + DefaultNote);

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
    setCommand->add_option("FILE", set.files, "The images" + DefaultNote);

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
        std::ostringstream out;
        std::ostringstream err;
        const int shown = app.exit(e, out, err);
        WriteText(stdout, out.str());
        WriteText(stderr, err.str());
        return shown == 0 ? ExitOk : ExitFailure;
    }

    if (*showCommand) {
        return ExpandToOne(show.file) ? RunShow(show) : ExitFailure;
    }
    // A pattern that matches no file is a file that cannot be read (check) or
    // an image not written (set); the other files are still handled.
    bool unmatched = false;
    if (*checkCommand) {
        if (check.files.empty()) {
            check.files.push_back(DefaultFile);
        }
        check.files = ExpandFileArguments(check.files, unmatched);
        const ExitStatus status = RunCheck(check);
        return unmatched ? Worse(status, ExitFailure) : status;
    }
    if (*setCommand) {
        if (set.files.empty()) {
            set.files.push_back(DefaultFile);
        }
        set.files = ExpandFileArguments(set.files, unmatched);
        const ExitStatus status = RunSet(set);
        return unmatched ? Worse(status, ExitFound) : status;
    }
    const bool expandedA = ExpandToOne(diff.fileA);
    const bool expandedB = ExpandToOne(diff.fileB);
    return expandedA && expandedB ? RunDiff(diff) : ExitFailure;
}
