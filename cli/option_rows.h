#pragma once

// brenvola-image's options, one row each: the command adds the option from
// its row, and brenvola-image-surface writes the completion's and the
// manual's words for it from the same row.

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace brenvola {

struct OptionRow {
    const char* command; // the command it belongs to: "set"
    const char* names;   // as CLI11 takes them: "-s,--set"
    // The value's name, as --help, the synopsis and the manual show it;
    // "|" parts a literal alternative ("PROFILE.json|-"). Null: a flag.
    const char* value;
    // What completes the value: bash run inside _brenvola_image_option_value
    // (cli/brenvola-image.bash). Null for a flag.
    const char* completion;
    const char* help; // its line under the command's --help
    // Its paragraphs under COMMANDS in the manual, after its names and value
    // (scdoc; paragraphs parted by a blank line, lines wrapped by the
    // generator).
    const char* manual;
};

// Every option of every command.
const std::vector<OptionRow>& OptionRows();

// The row in rows of command's option named longName ("--wait"), or null.
const OptionRow* FindOptionRow(const std::vector<OptionRow>& rows, const std::string& command,
                               const std::string& longName);

// The option of longName added to command from its row in OptionRows, bound
// to into: a flag for a bool, an option taking the row's value otherwise. A
// missing or mismatched row throws std::logic_error saying what to change.
CLI::Option* AddRowOption(CLI::App& command, const std::string& longName, bool& into);
CLI::Option* AddRowOption(CLI::App& command, const std::string& longName, std::string& into);
CLI::Option* AddRowOption(CLI::App& command, const std::string& longName,
                          std::vector<std::string>& into);

} // namespace brenvola
