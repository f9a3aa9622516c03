// brenvola-image-surface: writes or checks the parts of the completion
// script and the manual page that come from brenvola-image's own command
// line and settings table. Not installed; the build runs it.
//   brenvola-image-surface --write SOURCE_DIR
//   brenvola-image-surface --check SOURCE_DIR "how to regenerate"

#include "cli/option_rows.h"
#include "cli/program.h"
#include "cli/surface.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace brenvola;

std::string Read(std::ifstream& in) {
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
    std::vector<std::string> problems = RowProblems(program, OptionRows());
    const GeneratedFile files[] = {
        {"cli/brenvola-image.bash", "#", CompletionBlocks(program, OptionRows())},
        {"man/brenvola-image.1.scd", ";", ManualBlocks(program, OptionRows())},
    };
    // Every file is worked out before any is written: a problem anywhere
    // leaves every file as it was, never a half-made one.
    std::vector<std::pair<std::string, std::string>> changed; // path, text
    bool stale = false;
    for (const GeneratedFile& file : files) {
        const std::string path = source + "/" + file.path;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            problems.push_back(std::string(file.path) + ": cannot be read");
            continue;
        }
        const std::string text = Read(in);
        std::vector<std::string> blockProblems;
        const std::string generated = WithBlocks(text, file.comment, file.blocks, blockProblems);
        for (const std::string& problem : blockProblems) {
            problems.push_back(std::string(file.path) + ": " + problem);
        }
        if (generated == text) {
            continue;
        }
        changed.emplace_back(file.path, generated);
        if (!write) {
            stale = true;
            std::fprintf(stderr,
                         "%s is not what brenvola-image generates (%s); regenerate it: %s\n",
                         file.path, FirstDifference(text, generated).c_str(), regenerate.c_str());
        }
    }
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "%s\n", problem.c_str());
    }
    if (write && !problems.empty()) {
        std::fprintf(stderr, "nothing written\n");
    } else if (write) {
        for (const auto& [path, text] : changed) {
            std::ofstream out(source + "/" + path, std::ios::binary);
            if (!(out << text) || !(out.flush())) {
                std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
                return 1;
            }
            std::printf("%s: written\n", path.c_str());
        }
    }
    return stale || !problems.empty() ? 1 : 0;
}
