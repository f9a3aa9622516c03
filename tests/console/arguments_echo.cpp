// Writes the caption "Retenção" and then every argument after the program
// name, one per line, as the program received them.

#include "common/program_arguments.h"

#include <cstdio>

using namespace brenvola;

int main(int argc, char** argv) {
    PrepareStandardStreams();
    ProgramArguments arguments(argc, argv);
    std::fputs("Reten\xC3\xA7\xC3\xA3o\n", stdout);
    for (int i = 1; i < arguments.Count(); ++i) {
        std::printf("%s\n", arguments.Values()[i]);
    }
    return 0;
}
