#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
class ParseError;
} // namespace CLI

namespace brenvola {

// A usage error in this program's own words. The words follow from the
// parser's error type and from what the parser holds after it (the
// arguments left over, which option lacks its value), never from the
// parser's English message, so that a new parser version cannot change or
// leak a message. Every argument quoted is made printable, a password's
// value hidden. arguments: the command line, program name first.
std::string UsageError(const CLI::ParseError& error, const CLI::App& app,
                       const std::vector<std::string>& arguments, const std::string& commandNames);

} // namespace brenvola
