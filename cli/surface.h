#pragma once

// The parts of the completion script and the manual page that say what the
// program itself knows (its commands and options, its settings), written
// from the program: brenvola-image-surface writes them into the checked-in
// files, and its check fails when a file and the program disagree.

#include <map>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace brenvola {

struct OptionRow;

// The blocks of a generated file by name, each its lines.
using Blocks = std::map<std::string, std::string>;

// Each takes the options' rows (OptionRows) for the options that program
// has: their value's name, completion and manual paragraph.

// cli/brenvola-image.bash: the setting words and values, the commands and
// their options, what each option's value completes to.
Blocks CompletionBlocks(const CLI::App& program, const std::vector<OptionRow>& rows);

// man/brenvola-image.1.scd: the synopsis, each command's first line and its
// options' paragraphs, the SETTINGS table.
Blocks ManualBlocks(const CLI::App& program, const std::vector<OptionRow>& rows);

// An option of program without a row, a row whose option program lacks, a
// row with a value and nothing to complete it or without its help or its
// manual paragraph: one line each, naming what to change.
std::vector<std::string> RowProblems(const CLI::App& program, const std::vector<OptionRow>& rows);

// The generated file: text with every block between its marker lines
// ("<comment> >>> generated: NAME" and "<comment> <<< generated: NAME")
// replaced. A block the text lacks, or one it has and blocks does not, is
// a problem, one line each; a block without its end line leaves text as it
// is.
std::string WithBlocks(const std::string& text, const std::string& comment, const Blocks& blocks,
                       std::vector<std::string>& problems);

} // namespace brenvola
