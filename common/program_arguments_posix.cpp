/*
 * Keeps its own copy of argv and hands output to stdio unconverted.
 */
#include "common/program_arguments.h"

namespace brenvola {

ProgramArguments::ProgramArguments(int argc, char** argv) : texts_(argv, argv + argc) {
    // Only once texts_ is complete: a reallocation could leave these pointers dangling.
    for (std::string& text : texts_) {
        pointers_.push_back(text.data());
    }
    pointers_.push_back(nullptr);
}

void PrepareStandardStreams() {}

bool WriteText(std::FILE* stream, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

} // namespace brenvola
