// The generator of the completion's and the manual's blocks: it fills each
// marked block, names a block missing or unknown, never drops what follows
// a block left open, and names an option the manual does not describe.
#include "cli/surface.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace brenvola;

namespace {

struct BlockCase {
    const char* name;
    std::string text;
    std::string expected;
    std::vector<std::string> problems;
};

TEST(SurfaceGeneration, FillsNamesAndKeeps) {
    const Blocks blocks = {{"a", "new a\n"}, {"b", "new b\n"}};
    const std::string both = "x\n# >>> generated: a\n# <<< generated: a\ny\n"
                             "# >>> generated: b\nold b\n# <<< generated: b\n";
    const std::vector<BlockCase> cases = {
        {"both filled",
         both,
         "x\n# >>> generated: a\nnew a\n# <<< generated: a\ny\n"
         "# >>> generated: b\nnew b\n# <<< generated: b\n",
         {}},
        {"one missing",
         "x\n# >>> generated: a\nold\n# <<< generated: a\n",
         "x\n# >>> generated: a\nnew a\n# <<< generated: a\n",
         {"no block \"b\" (between \"# >>> generated: b\" and \"# <<< generated: b\")"}},
        {"one unknown",
         both + "# >>> generated: c\nkept\n# <<< generated: c\n",
         "x\n# >>> generated: a\nnew a\n# <<< generated: a\ny\n"
         "# >>> generated: b\nnew b\n# <<< generated: b\n"
         "# >>> generated: c\n# <<< generated: c\n",
         {"a block \"c\" that the program does not generate"}},
        {"left open",
         "x\n# >>> generated: a\nold\n# <<< generated: b\nrest\n",
         "x\n# >>> generated: a\nold\n# <<< generated: b\nrest\n",
         {"the block \"a\" has no line \"# <<< generated: a\""}},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        EXPECT_EQ(WithBlocks(c.text, "#", blocks, problems), c.expected);
        EXPECT_EQ(problems, c.problems);
    }
}

TEST(SurfaceGeneration, NamesAnOptionTheManualDoesNotDescribe) {
    CLI::App program("", "tool");
    bool flag = false;
    std::string value;
    CLI::App* show = program.add_subcommand("show", "");
    show->add_flag("--json", flag, "");
    show->add_flag("-q,--quiet", flag, "");
    show->add_option("--depth", value, "");
    const std::string manual = "# COMMANDS\n\n"
                               "; >>> generated: command show\n*show*\n"
                               "; <<< generated: command show\n"
                               "\t*--json* prints JSON.\n\n# SEE ALSO\n\n*-q* is here.\n";
    EXPECT_EQ(ManualOmissions(program, manual),
              (std::vector<std::string>{
                  "man/brenvola-image.1.scd: say under COMMANDS what show's --quiet does",
                  "man/brenvola-image.1.scd: say under COMMANDS what show's --depth does"}));
    EXPECT_EQ(UnknownValueOptions(program),
              (std::vector<std::string>{
                  "cli/surface.cpp: give show's --depth a row in ValueOptions (its value's name "
                  "in the manual and its completion)"}));
}

TEST(SurfaceGeneration, WritesEachCommandsOptionsAndValues) {
    CLI::App program("", "tool");
    bool flag = false;
    std::string profile;
    std::vector<std::string> files;
    CLI::App* set = program.add_subcommand("set", "");
    set->add_option("--profile", profile, "");
    set->add_flag("-q,--quiet", flag, "");
    set->add_option("FILE", files, "");
    const Blocks manual = ManualBlocks(program);
    EXPECT_EQ(manual.at("command set"),
              "*set* [*--profile* _PROFILE.json_|*-*] [*-q*] [_FILE_...]\n");
    const Blocks completion = CompletionBlocks(program);
    EXPECT_NE(completion.at("options").find("set) printf '%s' \"--help --profile -q --quiet\" ;;"),
              std::string::npos)
        << completion.at("options");
    EXPECT_NE(completion.at("option values").find("--profile) _brenvola_image_profile ;;"),
              std::string::npos)
        << completion.at("option values");
}

} // namespace
