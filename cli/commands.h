#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cli/exit_status.h"

namespace CLI {
class App;
}

namespace brenvola {

// A subcommand as registered on the program's command line: its CLI11 app,
// and what runs it once the line is parsed.
struct Command {
    CLI::App* app;
    std::function<ExitStatus()> run;
};

// Each subcommand adds itself, its options and its help to the program.
Command AddShowCommand(CLI::App& program);
Command AddCheckCommand(CLI::App& program);
Command AddSetCommand(CLI::App& program);
Command AddDiffCommand(CLI::App& program);

// The help of a command's FILE arguments, naming the default image.
std::string FilesHelp();

// Runs a command on its FILE arguments: files becomes the window's image when
// none is given, each folder its image and each pattern expanded (with
// create, set --create's, to the images to be made too; see
// ExpandFileArguments), then run runs. A pattern that matched no file makes
// the status at least whenUnmatched; the other files are still run on.
ExitStatus RunOnFiles(std::vector<std::string>& files, ExitStatus whenUnmatched, bool create,
                      const std::function<ExitStatus()>& run);

// The four subcommands, each given its parsed command line.

struct ShowOptions {
    bool json = false;
    bool secrets = false;
    std::vector<std::string> files;
    // From the FILE arguments as given, before any pattern is expanded: JSON
    // Lines rather than one profile.
    bool jsonLines = false;
};
ExitStatus RunShow(const ShowOptions& options);

struct CheckOptions {
    std::vector<std::string> files;
};
ExitStatus RunCheck(const CheckOptions& options);

struct SetOptions {
    bool profileGiven = false;
    std::string profile;                  // a path, or "-" for standard input
    std::vector<std::string> assignments; // the -s options, KEY=VALUE
    bool create = false;
    bool anySize = false; // also files that are neither empty nor ImageSize long
    bool quiet = false;   // no warning about what a rewrite drops
    bool waitGiven = false;
    std::string wait; // --wait as typed: seconds for an image another run holds
    std::vector<std::string> files;
};
ExitStatus RunSet(const SetOptions& options);

struct DiffOptions {
    bool secrets = false;
    std::string fileA;
    std::string fileB;
};
ExitStatus RunDiff(const DiffOptions& options);

} // namespace brenvola
