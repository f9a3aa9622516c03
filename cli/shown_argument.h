#pragma once

#include <string>

namespace brenvola {

// What a message shows of a command-line argument: printable and cut, and
// never a secret's value. What follows a secret's name and a separator (=,
// :, a blank, a comma or a semicolon), in any letter case and anywhere in
// the argument, is hidden: a Pin or a Senha typed by a slip where an option,
// a command or a file goes.

// An argument: "Senha=(hidden)", "-sSenha:(hidden)", "--create=Senha=(hidden)".
std::string ShownArgument(const std::string& argument);

// A path (PrintablePath), hidden as ShownArgument hides: a profile or an
// image named "Senha=x" by a slip, in any file's message.
std::string ShownPath(const std::string& path);

// A -s option's KEY=VALUE, or its key: also a secret's value typed right
// after its name ("Senhax" shows "Senha(hidden)").
std::string ShownSetOption(const std::string& option);

} // namespace brenvola
