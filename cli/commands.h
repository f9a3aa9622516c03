#pragma once

#include <string>
#include <vector>

#include "cli/exit_status.h"

// The four subcommands, each given its parsed command line.

struct ShowOptions {
    bool json = false;
    bool secrets = false;
    std::vector<std::string> files;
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
    std::vector<std::string> files;
};
ExitStatus RunSet(const SetOptions& options);

struct DiffOptions {
    bool secrets = false;
    std::string fileA;
    std::string fileB;
};
ExitStatus RunDiff(const DiffOptions& options);
