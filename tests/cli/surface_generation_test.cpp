// The generator of the completion's and the manual's blocks: it fills each
// marked block, names a block missing or unknown, never drops what follows
// a block left open, writes each option's words from its row, names what a
// row lacks, and writes nothing when anything is amiss.
#include "cli/option_rows.h"
#include "cli/surface.h"
#include "work_folder.h"

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace brenvola;

namespace {

// Tests the generator at three depths. WithBlocks runs on short texts held in memory; RowProblems,
// ManualBlocks and CompletionBlocks run on a CLI::App put together in the test and read against
// ToolRows; the built program runs in a shell on a copy of the completion and the manual.
// AddRowOption takes no rows argument, so its test meets the program's own table instead. Expected
// texts and problem lists are mostly compared whole, so a changed wording, order or line break in
// the generator has to be changed here too.
struct BlockCase {
    const char* name;
    std::string text;
    std::string expected;
    std::vector<std::string> problems;
};

TEST(SurfaceGeneration, FillsNamesAndKeeps) {
    const Blocks blocks = {{"a", "new a\n"}, {"b", "new b\n"}};
    // Block a starts empty and block b holds an old line, so one text covers both putting lines in
    // and replacing them. The x and y lines stand outside the blocks and must come through
    // untouched.
    const std::string both = "x\n# >>> generated: a\n# <<< generated: a\ny\n"
                             "# >>> generated: b\nold b\n# <<< generated: b\n";
    // An unknown block is reported and also emptied: "kept" is gone from the expected text while
    // c's two marker lines stay. In "left open" the end line of b does not close a, so the text
    // comes back whole. That text has no block b either, yet the open block is the only problem
    // expected.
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
        // Fresh for each case, since the list is compared whole and a problem left from an earlier
        // case would fail the next.
        std::vector<std::string> problems;
        // This call has to come before the check of the problems, because it fills that list as it
        // builds the text.
        EXPECT_EQ(WithBlocks(c.text, "#", blocks, problems), c.expected);
        EXPECT_EQ(problems, c.problems);
    }
}

// Rows of a tool of the test's own, apart from the program's.
const std::vector<OptionRow> ToolRows = {
    {"set", "--profile", "PROFILE.json|-", "_profile_files", "A profile", "reads a profile."},
    {"set", "-q,--quiet", nullptr, nullptr, "Less", "says less."},
    {"set", "-s,--set", "KEY=VALUE", "_settings", "A setting",
     "sets one setting, named in *any letter case*, to a value given the way *show --json* "
     "prints it.\n\nMay be repeated."},
    {"set", "--gone", nullptr, nullptr, "Gone", "no command adds it."},
    {"set", "--depth", "LEVELS", nullptr, "", ""},
};

// Only -q,--quiet has both a full row and an option, so it alone goes unreported. --depth is added
// but its row has no completion and empty texts, which makes two problems; --level is an option
// without a row; the other three rows have no option.
TEST(SurfaceGeneration, NamesWhatAnOptionsRowLacks) {
    CLI::App program("", "tool");
    bool flag = false;
    std::string value;
    CLI::App* set = program.add_subcommand("set", "");
    set->add_flag("-q,--quiet", flag, "");
    set->add_option("--depth", value, "");
    set->add_option("--level", value, "");
    // The order counts: first the rows' problems in the order of ToolRows, then the option without
    // a row. The help flag that CLI11 gives every command has no row either and must not be
    // reported.
    EXPECT_EQ(RowProblems(program, ToolRows),
              (std::vector<std::string>{
                  "cli/option_rows.cpp: the row of set's --profile is added to no command "
                  "(AddRowOption in the command's file)",
                  "cli/option_rows.cpp: the row of set's -s,--set is added to no command "
                  "(AddRowOption in the command's file)",
                  "cli/option_rows.cpp: the row of set's --gone is added to no command "
                  "(AddRowOption in the command's file)",
                  "cli/option_rows.cpp: give the row of set's --depth what completes its value",
                  "cli/option_rows.cpp: give the row of set's --depth its help and its manual "
                  "paragraph",
                  "cli/option_rows.cpp: give set's --level a row (its names, value, completion, "
                  "help and manual paragraph) and add it with AddRowOption"}));
}

// The rows of --gone and --depth have no option in this program, so nothing of them may show in
// the blocks.
TEST(SurfaceGeneration, WritesEachCommandsOptionsAndValues) {
    CLI::App program("", "tool");
    bool flag = false;
    std::string profile;
    std::vector<std::string> assignments;
    std::vector<std::string> files;
    CLI::App* set = program.add_subcommand("set", "");
    set->add_option("--profile", profile, "");
    set->add_flag("-q,--quiet", flag, "");
    // Bound to a vector, the option takes many values, which the synopsis shows as "..." after its
    // brackets; --profile, bound to one string, gets none. FILE is a vector for the same reason.
    set->add_option("-s,--set", assignments, "");
    set->add_option("FILE", files, "");
    const Blocks manual = ManualBlocks(program, ToolRows);
    // The row's value is marked up piece by piece: PROFILE.json|- becomes _PROFILE.json_|*-*, the
    // lone dash being typed as it stands, and KEY=VALUE becomes _KEY_=_VALUE_. An option with two
    // names shows just the short one here and both in the options block.
    EXPECT_EQ(manual.at("command set"), "*set* [*--profile* _PROFILE.json_|*-*] [*-q*] "
                                        "[*-s* _KEY_=_VALUE_]... ++\n[_FILE_...]\n");
    // Lines of at most 80 columns (a tab is 8), none broken inside *bold*.
    EXPECT_EQ(manual.at("options set"),
              "\t*--profile* _PROFILE.json_|*-* reads a profile.\n"
              "\n"
              "\t*-q*, *--quiet* says less.\n"
              "\n"
              "\t*-s*, *--set* _KEY_=_VALUE_ sets one setting, named in\n"
              "\t*any letter case*, to a value given the way *show --json* prints it.\n"
              "\n"
              "\tMay be repeated.\n");
    const Blocks completion = CompletionBlocks(program, ToolRows);
    // --help is offered although no row names it.
    EXPECT_NE(completion.at("options").find(
                  "set) printf '%s' \"--help --profile -q --quiet -s --set\" ;;"),
              std::string::npos)
        << completion.at("options");
    // The two cases are searched for as one string, which also shows that -q, a flag without a
    // value, gets no case between them.
    EXPECT_NE(completion.at("option values")
                  .find("--profile) _profile_files ;;\n"
                        "    -s | --set) _settings ;;\n"),
              std::string::npos)
        << completion.at("option values");
}

// A command adds an option only from a row that matches it.
TEST(SurfaceGeneration, AnOptionWithoutItsRowIsNotAdded) {
    struct Case {
        const char* option;
        // Chooses the variable given to AddRowOption: a bool for a flag, a string for an option
        // that takes a value. --json is given the string on purpose, against a row without a
        // value.
        bool flag;
        const char* message;
    };
    const Case cases[] = {
        {"--nothing", true,
         "cli/option_rows.cpp: give show's --nothing a row (its names, value, completion, help "
         "and manual paragraph)"},
        {"--json", false,
         "cli/option_rows.cpp: the row of show's --json names no value, but the option takes one"},
        {"--wait", false, // set's, not show's
         "cli/option_rows.cpp: give show's --wait a row (its names, value, completion, help and "
         "manual paragraph)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // A new program for each case, so that an option added by mistake in one cannot show in
        // the next.
        CLI::App program;
        CLI::App* show = program.add_subcommand("show", "");
        bool flag = false;
        std::string value;
        try {
            if (c.flag) {
                AddRowOption(*show, c.option, flag);
            } else {
                AddRowOption(*show, c.option, value);
            }
            ADD_FAILURE() << "added";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The refusal must leave the command as it was, with no option half added. CLI11's own
        // help flag is passed over, and the test for an empty list of long names comes first
        // because front() on an empty one is undefined.
        EXPECT_TRUE(show->get_options([](const CLI::Option* o) {
                            return !o->get_lnames().empty() && o->get_lnames().front() != "help";
                        })
                        .empty());
    }
}

// Reads the bytes as they are; a file that cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The stream is a temporary, closed at the end of the statement, so the
// program run next finds the text on disk.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct SurfaceRun {
    // The program's exit status, or -1 when the shell could not be started or did not exit
    // normally.
    int status;
    std::string output; // standard output and error
};

SurfaceRun RunSurface(const std::string& mode, const std::filesystem::path& source) {
    // Both paths stand in single quotes, so they may hold spaces but no single quote. The mode
    // goes in bare.
    const std::string command =
        std::string("'") + BRENVOLA_IMAGE_SURFACE + "' " + mode + " '" + source.string() + "' 2>&1";
    SurfaceRun run{-1, ""};
    if (std::FILE* out = ::popen(command.c_str(), "r")) {
        char buffer[512];
        // Reads to the end before pclose, so the program is never stopped by a full pipe. The
        // buffer has no closing zero, hence the append by count.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) {
            run.output.append(buffer, n);
        }
        const int status = ::pclose(out);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// update_image_surface fills a copy of the sources' files; a problem in one
// file leaves both as they were, a stale one among them.
TEST(SurfaceGeneration, UpdateWritesNothingWhenItFails) {
    const WorkFolder work;
    const std::filesystem::path copy = std::filesystem::path(work.path()) / "source";
    const std::filesystem::path bash = copy / "cli/brenvola-image.bash";
    const std::filesystem::path manual = copy / "man/brenvola-image.1.scd";
    std::filesystem::create_directories(bash.parent_path());
    std::filesystem::create_directories(manual.parent_path());
    const std::string source = BRENVOLA_SOURCE_DIR;
    std::filesystem::copy_file(source + "/cli/brenvola-image.bash", bash);
    std::filesystem::copy_file(source + "/man/brenvola-image.1.scd", manual);
    // The files as the program makes them, even when the sources' are stale
    // (a failure of their own).
    ASSERT_EQ(RunSurface("--write", copy).status, 0);
    // The texts just generated are the measure for all that follows, not the sources' own.
    const std::string bashText = FileText(bash);
    const std::string manualText = FileText(manual);
    // Without this stop, a text not found would make the replace below throw.
    ASSERT_NE(bashText.find("show) printf"), std::string::npos);
    // One letter is changed inside a block and the markers stay whole, so the completion is stale
    // but has no problem of its own.
    const std::string staleBash =
        std::string(bashText).replace(bashText.find("show) printf"), 4, "shew");

    // A command's options block gone from the manual.
    const std::string begin = "; >>> generated: options show\n";
    const std::size_t from = manualText.find(begin);
    const std::size_t to = manualText.find("; <<< generated: options show\n");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    // Takes out the block with both marker lines. The begin and end lines differ only in their
    // arrows and are equally long, so begin.size() also steps over the end line.
    const std::string brokenManual =
        manualText.substr(0, from) + manualText.substr(to + begin.size());
    WriteText(bash, staleBash);
    WriteText(manual, brokenManual);
    const SurfaceRun failed = RunSurface("--write", copy);
    EXPECT_EQ(failed.status, 1) << failed.output;
    EXPECT_NE(failed.output.find("man/brenvola-image.1.scd: no block \"options show\""),
              std::string::npos)
        << failed.output;
    EXPECT_NE(failed.output.find("nothing written"), std::string::npos) << failed.output;
    // Compared with == inside EXPECT_TRUE, so that a failure prints the short message and not two
    // whole files.
    EXPECT_TRUE(FileText(bash) == staleBash) << "the completion was written";
    EXPECT_TRUE(FileText(manual) == brokenManual) << "the manual was written";

    // With the manual whole again, the stale completion is written back.
    WriteText(manual, manualText);
    const SurfaceRun written = RunSurface("--write", copy);
    EXPECT_EQ(written.status, 0) << written.output;
    // The whole output is compared: the manual already matches and must not be named as written.
    EXPECT_EQ(written.output, "cli/brenvola-image.bash: written\n");
    EXPECT_TRUE(FileText(bash) == bashText) << "the completion was not written back";
    EXPECT_EQ(RunSurface("--check", copy).status, 0);
}

} // namespace
