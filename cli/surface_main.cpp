// brenvola-image-surface: writes or checks the parts of the completion
// script and the manual page that come from brenvola-image's own command
// line and settings table. Not installed; the build runs it.
//   brenvola-image-surface --write SOURCE_DIR
//   brenvola-image-surface --check SOURCE_DIR "how to regenerate"

#include "cli/program.h"
#include "cli/surface.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

using namespace brenvola;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "line 12: ..." for the first line where two texts part.
std::string FirstDifference(const std::string& have, const std::string& want) {
    std::istringstream a(have), b(want);
    std::string lineA, lineB;
    for (int number = 1;; ++number) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB) {
            return "";
        }
        if (moreA != moreB || lineA != lineB) {
            return "line " + std::to_string(number) + ": \"" + (moreA ? lineA : "") +
                   "\" where the program gives \"" + (moreB ? lineB : "") + "\"";
        }
    }
}

struct GeneratedFile {
    const char* path; // under the source folder
    const char* comment;
    Blocks blocks;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::string(argv[1]) != "--write" && std::string(argv[1]) != "--check")) {
        std::fputs("usage: brenvola-image-surface --write|--check SOURCE_DIR [REGENERATE]\n",
                   stderr);
        return 2;
    }
    const bool write = std::string(argv[1]) == "--write";
    const std::string source = argv[2];
    const std::string regenerate = argc > 3 ? argv[3] : "brenvola-image-surface --write";

    CLI::App program;
    SetUpProgram(program);
    std::vector<std::string> problems = UnknownValueOptions(program);
    const GeneratedFile files[] = {
        {"cli/brenvola-image.bash", "#", CompletionBlocks(program)},
        {"man/brenvola-image.1.scd", ";", ManualBlocks(program)},
    };
    bool stale = false;
    for (const GeneratedFile& file : files) {
        const std::string path = source + "/" + file.path;
        const std::string text = Read(path);
        std::vector<std::string> blockProblems;
        const std::string generated = WithBlocks(text, file.comment, file.blocks, blockProblems);
        for (const std::string& problem : blockProblems) {
            problems.push_back(std::string(file.path) + ": " + problem);
        }
        if (std::string(file.path).rfind("man/", 0) == 0) {
            for (const std::string& omission : ManualOmissions(program, generated)) {
                problems.push_back(omission);
            }
        }
        if (generated == text) {
            continue;
        }
        if (write) {
            std::ofstream(path, std::ios::binary) << generated;
            std::printf("%s: written\n", file.path);
        } else {
            stale = true;
            std::fprintf(stderr,
                         "%s is not what brenvola-image generates (%s); regenerate it: %s\n",
                         file.path, FirstDifference(text, generated).c_str(), regenerate.c_str());
        }
    }
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "%s\n", problem.c_str());
    }
    return stale || !problems.empty() ? 1 : 0;
}
