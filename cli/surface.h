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

// The blocks of a generated file by name, each its lines.
using Blocks = std::map<std::string, std::string>;

// cli/brenvola-image.bash: the setting words and values, the commands and
// their options, what each option's value completes to.
Blocks CompletionBlocks(const CLI::App& program);

// man/brenvola-image.1.scd: the synopsis, each command's first line and the
// SETTINGS table.
Blocks ManualBlocks(const CLI::App& program);

// What the manual must say by hand: each command's options described under
// COMMANDS. One line per omission, naming it.
std::vector<std::string> ManualOmissions(const CLI::App& program, const std::string& manual);

// The generated file: text with every block between its marker lines
// ("<comment> >>> generated: NAME" and "<comment> <<< generated: NAME")
// replaced. A block the text lacks, or one it has and blocks does not, is
// a problem, one line each; a block without its end line leaves text as it
// is.
std::string WithBlocks(const std::string& text, const std::string& comment, const Blocks& blocks,
                       std::vector<std::string>& problems);

// Options whose value is neither a flag nor FILE need a name in the manual
// and a way to complete; one line per option that has neither.
std::vector<std::string> UnknownValueOptions(const CLI::App& program);

} // namespace brenvola
