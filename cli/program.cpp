/*
 * Sets up the command line's name, version, footer and four subcommands, and returns the commands
 * for the caller to run.
 */
#include "cli/program.h"
#include "common/version.h"

#include <CLI/CLI.hpp>
#include <string>

namespace brenvola {

namespace {

constexpr const char* Footer =
    "Exit status: 0 nothing to report; 1 check found a problem, diff a difference, set\n"
    "left an image unwritten; 2 bad input, usage or (show, check, diff) a file that\n"
    "cannot be read. See brenvola-image(1).";

} // namespace

std::vector<Command> SetUpProgram(CLI::App& program) {
    program.name("brenvola-image");
    program.description("Reads, checks and writes configuration images (BRENVOLA.E2P) of the GPRS "
                        "communicator.");
    program.set_version_flag("--version", std::string("brenvola-image ") + BRENVOLA_VERSION);
    // Exactly one subcommand per run; CLI11 refuses a line without one.
    program.require_subcommand(1);
    program.footer(Footer);
    // A braced list is evaluated left to right, so this order is also the order of registration.
    return {AddShowCommand(program), AddCheckCommand(program), AddSetCommand(program),
            AddDiffCommand(program)};
}

} // namespace brenvola
