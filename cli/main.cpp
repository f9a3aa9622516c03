// brenvola-image: reads, checks and writes configuration images from the
// command line, with the same meaning of every byte as the window.

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/file_arguments.h"
#include "cli/profile.h"
#include "cli/text_forms.h"
#include "common/program_arguments.h"
#include "image/image_file.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <utility>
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

// The setting names and their values in a few lines; the manual has the rest.
constexpr const char* SetFooter =
    "Settings (KEY=VALUE, names in any letter case; see brenvola-image(1)):\n"
    "  Serv0..Serv3  server address, up to 40 characters    Port0..Port3  0 to 65535\n"
    "  Dns           up to 15 characters                     Ilive  1 to 99 (minutes)\n"
    "  Pin           up to 4 characters                      TempoPgm  1 to 999 (seconds)\n"
    "  Apn           up to 30 characters                     User, Senha  up to 15 characters\n"
    "  Pgm           Pulso, Retenção (0, 1)                  Mode  on, off\n"
    "  E1, E2        Evento ao fechar, Evento ao abrir (0, 1)\n"
    "  Band          PGSM, DCS, PCS, EGSM DCS (Outras), GSM850 PCS (Vivo) (0 to 4)";

// CLI11's message in this program's words, with every argument made
// printable and a secret's value hidden.
std::string UsageError(std::string message, ProgramArguments& arguments) {
    static const std::pair<const char*, const char*> Wording[] = {
        {"The following argument was not expected: ", "unexpected argument: "},
        {"The following arguments were not expected: ", "unexpected arguments: "},
        {"A subcommand is required", "a command is required: show, check, set or diff"},
        {"Subcommand required", "a command is required: show, check, set or diff"},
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
    for (int i = 1; i < arguments.Count(); ++i) {
        const std::string printed = Printable(arguments.Values()[i]);
        const std::string shown = ShownArgument(arguments.Values()[i]);
        if (printed.empty() || shown == printed) {
            continue;
        }
        for (std::size_t at = message.find(printed); at != std::string::npos;
             at = message.find(printed, at + shown.size())) {
            message.replace(at, printed.size(), shown);
        }
    }
    return message;
}

// diff takes one image per FILE: a pattern must match exactly one.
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
    showCommand->add_flag("--json", show.json,
                          "One JSON object, the form that set takes; for several files one "
                          "object per line with a \"file\" key");
    showCommand->add_flag("--secrets", show.secrets, "Also show Pin and Senha");
    showCommand->add_option("FILE", show.files, "The images" + DefaultNote);

    CheckOptions check;
    CLI::App* checkCommand = app.add_subcommand(
        "check", "What a load would replace, what a save would refuse or change, and what the "
                 "device may reject.");
    checkCommand->add_option("FILE", check.files, "The images" + DefaultNote);

    SetOptions set;
    CLI::App* setCommand = app.add_subcommand(
        "set", "Load each image as the window does, change the given settings and save it.");
    CLI::Option* profileOption =
        setCommand->add_option("--profile", set.profile,
                               "A JSON object of settings, as show --json --secrets prints it; - "
                               "reads standard input");
    setCommand
        ->add_option("-s,--set", set.assignments,
                     "KEY=VALUE, one setting (after the profile); may be repeated")
        ->allow_extra_args(false);
    setCommand->add_flag("--create", set.create, "Make a missing image as the first use does");
    setCommand->add_option("FILE", set.files, "The images" + DefaultNote);
    setCommand->footer(SetFooter);

    DiffOptions diff;
    CLI::App* diffCommand =
        app.add_subcommand("diff", "The settings in which two images differ, side by side.");
    diffCommand->add_flag("--secrets", diff.secrets, "Also show Pin and Senha");
    diffCommand->add_option("FILE_A", diff.fileA, "The first image")->required();
    diffCommand->add_option("FILE_B", diff.fileB, "The second image")->required();

    if (argc < 2) {
        std::fputs(app.help().c_str(), stderr);
        return ExitFailure;
    }
    // A word where the command goes that names none, as git says it.
    const std::string first = argv[1];
    if (first.empty() || (first[0] != '-' && first != "show" && first != "check" &&
                          first != "set" && first != "diff")) {
        ReportError("'" + ShownArgument(first) +
                    "' is not a command: show, check, set or diff (see --help)");
        return ExitFailure;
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
            return shown == 0 ? ExitOk : ExitFailure;
        }
        ReportError(UsageError(e.what(), arguments) + " (see --help)");
        return ExitFailure;
    }

    // A pattern that matches no file is a file that cannot be read (show,
    // check) or an image not written (set); the other files are still handled.
    bool unmatched = false;
    if (*showCommand) {
        if (show.files.empty()) {
            show.files.push_back(DefaultFile);
        }
        show.files = ExpandFileArguments(show.files, unmatched);
        const ExitStatus status = RunShow(show);
        return unmatched ? Worse(status, ExitFailure) : status;
    }
    if (*checkCommand) {
        if (check.files.empty()) {
            check.files.push_back(DefaultFile);
        }
        check.files = ExpandFileArguments(check.files, unmatched);
        const ExitStatus status = RunCheck(check);
        return unmatched ? Worse(status, ExitFailure) : status;
    }
    if (*setCommand) {
        set.profileGiven = profileOption->count() > 0;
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
