#include "cli/option_rows.h"

#include <stdexcept>

namespace brenvola {

namespace {

// Shared by show and diff.
constexpr const char* SecretsHelp = "Also show Pin and Senha";

// clang-format off
const std::vector<OptionRow> Rows = {
    {"show", "--json", nullptr, nullptr,
     "One JSON object, the form that set takes; for several FILEs or a pattern one object per "
     "line with a \"file\" key",
     R"(prints one JSON object whose keys are the setting names (see SETTINGS):
texts and ports as strings, *Ilive* and *TempoPgm* as numbers, lists as
their item's caption, *Mode* as true or false. *Pin* and *Senha* are left
out unless *--secrets* is given; with it the object is a profile for
*set*. Replaced values are then told on standard error. Control
characters in texts are escaped, DEL and the C1 controls included
(*\\u007f*, *\\u0090*).)"},
    {"show", "--secrets", nullptr, nullptr, SecretsHelp,
     R"(shows the values of *Pin* and *Senha*, in the table and in the JSON
object.)"},

    {"set", "--profile", "PROFILE.json|-", "_brenvola_image_profile",
     "A JSON object of settings, as show --json --secrets prints it; - reads standard input",
     R"(reads a JSON object with any of the setting names as keys, in the form
*show --json* prints; *-* reads it from standard input. The "file" key of
*show*'s JSON Lines is taken and ignored, so each object that *show --json
--secrets* prints is a profile, one line of JSON Lines included, unless a
text of the image holds a control character: a carriage return, or one of
the bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which Windows-1252 leaves
undefined and which read as the C1 controls U+0081 to U+009D. *show* prints
such a character escaped, *set* refuses it back as it refuses it typed, and
*check* reports the image. An empty object, *{}*, rewrites the image as the
window's save would with nothing typed. An empty name is refused. The
profile is UTF-8, or UTF-16 starting with its byte order mark, as
PowerShell 5.1 saves *show --json > p.json*; UTF-32 is refused. Nothing
but white space may follow the object. It is a regular file or a pipe
(*--profile <(make-profile)*, */dev/stdin*), never a device, and at most 1
MiB: a larger one is refused before more than 1 MiB of it is read. A
malformed profile is refused with the line and column where the reading
stopped.)"},
    {"set", "-s,--set", "KEY=VALUE", R"(_brenvola_image_setting "$cur" "$settings")",
     "One setting (after the profile); may be repeated",
     R"(sets one setting; may be repeated, each key at most once; applied after
the profile.)"},
    {"set", "--create", nullptr, nullptr,
     "Make a missing image as the first use does (readable by its owner only)",
     R"(makes a missing image as the first use of the window does. Without it a
missing file is an error for that file, and no image is ever made. A new
image is written whole under a temporary name in the same folder
(".BRENVOLA.E2P._NUMBER_.new" beside "BRENVOLA.E2P") and only then given
its name, and only while nothing has that name: no empty or partial image
is ever seen under an image's name, even when the run is killed (*kill
-9*, a power cut), which can leave only such a temporary file. When
another run made the image meanwhile, the image it made is rewritten, as
any existing image. An empty file is, as for the window, an image not yet
written: it starts erased. A new image holds the PIN and the password, so
it is made readable and writable by its owner alone (mode 0600, less what
the umask takes); an existing file keeps its mode. A symbolic link whose
target is missing (a card that is not inserted) is not an image to make:
"the link's target is missing", and the link stays. A new image in a
folder that does not exist gives "the folder does not exist", an empty
_FILE_ (an unset variable) "empty file name".)"},
    {"set", "--any-size", nullptr, nullptr,
     "Also write a file that is neither empty nor 2048 bytes long, as the window does: a short "
     "one is extended, a long one keeps its tail",
     R"(also writes a file that is neither empty nor 2048 bytes long, as the
window does: a shorter one is read with 0x00 after its end and extended to
2048 bytes, a longer one keeps its bytes after the first 2048.)"},
    {"set", "-q,--quiet", nullptr, nullptr,
     "No warning about what the rewrite changed besides the given settings",
     R"(leaves out the warnings about what the save changed besides the
settings given (see below).)"},
    {"set", "--wait", "SECONDS", "COMPREPLY=()", // a number: nothing to offer
     "How long to wait for an image another run holds before leaving it as it was (default 10, "
     "at most 86400)",
     R"(waits that long for an image that another run of *set* holds (see
below) instead of 10 seconds, a whole number from 0 to 86400: *--wait 0*
gives up at once.)"},

    {"diff", "--secrets", nullptr, nullptr, SecretsHelp,
     R"(shows the values of *Pin* and *Senha*.)"},
};
// clang-format on

std::string LongName(const std::string& names) {
    const std::size_t at = names.rfind("--");
    return at == std::string::npos ? names : names.substr(at, names.find(',', at) - at);
}

const OptionRow& RowFor(CLI::App& command, const std::string& longName, bool flag) {
    const OptionRow* row = FindOptionRow(Rows, command.get_name(), longName);
    const std::string option = command.get_name() + "'s " + longName;
    if (row == nullptr) {
        throw std::logic_error("cli/option_rows.cpp: give " + option +
                               " a row (its names, value, completion, help and manual paragraph)");
    }
    if (flag != (row->value == nullptr)) {
        throw std::logic_error("cli/option_rows.cpp: the row of " + option +
                               (flag ? " names a value, but the option is a flag"
                                     : " names no value, but the option takes one"));
    }
    return *row;
}

} // namespace

const std::vector<OptionRow>& OptionRows() {
    return Rows;
}

const OptionRow* FindOptionRow(const std::vector<OptionRow>& rows, const std::string& command,
                               const std::string& longName) {
    for (const OptionRow& row : rows) {
        if (row.command == command && LongName(row.names) == longName) {
            return &row;
        }
    }
    return nullptr;
}

CLI::Option* AddRowOption(CLI::App& command, const std::string& longName, bool& into) {
    const OptionRow& row = RowFor(command, longName, true);
    return command.add_flag(row.names, into, row.help);
}

CLI::Option* AddRowOption(CLI::App& command, const std::string& longName, std::string& into) {
    const OptionRow& row = RowFor(command, longName, false);
    return command.add_option(row.names, into, row.help)->type_name(row.value);
}

CLI::Option* AddRowOption(CLI::App& command, const std::string& longName,
                          std::vector<std::string>& into) {
    const OptionRow& row = RowFor(command, longName, false);
    return command.add_option(row.names, into, row.help)->type_name(row.value);
}

} // namespace brenvola
