#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace brenvola {

// The command line and standard streams of a console program, alike on every
// system: arguments arrive as UTF-8 and text is written out as UTF-8.

// The program's arguments in UTF-8, program name first, with the argc/argv
// view that argument parsers take. On Windows they come from the system's
// Unicode command line, so that no character is lost to the 8-bit code page
// ("Cartões", "João"); elsewhere they are argv as given.
class ProgramArguments {
public:
    ProgramArguments(int argc, char** argv);
    ProgramArguments(const ProgramArguments&) = delete;
    ProgramArguments& operator=(const ProgramArguments&) = delete;

    int Count() const { return static_cast<int>(texts_.size()); }
    // Valid while this object lives; ends with a null pointer, as argv does.
    char** Values() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

// Prepares the standard streams for UTF-8 text. On Windows: standard input,
// output and error carry exactly the bytes read and written (no line-end
// translation, no end at 0x1A), as on other systems. The console's code page
// is left as it is: WriteText shows every character on a console without it.
// Elsewhere nothing needs doing.
void PrepareStandardStreams();

// Writes text (UTF-8) to stream, standard output or error, in one piece.
// Files and pipes get its bytes as they are. A Windows console gets it as
// UTF-16 through the console's own call, so that "João" shows whole whatever
// the console's code page, and a character is never split across writes.
// Whatever stream holds is written first. False when the text could not be
// written.
bool WriteText(std::FILE* stream, std::string_view text);

} // namespace brenvola
