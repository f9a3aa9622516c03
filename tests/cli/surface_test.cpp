// The manual's SETTINGS table and the bash completion name every setting the
// program takes, with the window's captions, lengths, ranges and list items:
// the settings table is their one source, and this holds them to it.
#include "image/image_layout.h"
#include "image/setting_rules.h"
#include "work_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace brenvola;

namespace {

// What to do when a generated file and the program disagree.
constexpr const char* Regenerate =
    "regenerate the completion and the manual (cmake --build BUILD --target "
    "update_image_surface)";

// Reads a file of the source tree whole, by its path below BRENVOLA_SOURCE_DIR, in binary so that
// the UTF-8 text arrives byte for byte. A failed open is recorded with EXPECT, since ASSERT cannot
// return from a function that gives a value; the caller then goes on with an empty string.
std::string SourceFile(const char* path) {
    std::ifstream in(std::string(BRENVOLA_SOURCE_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Joins the list items as the manual writes them, "Pulso, Retenção" for Pgm. The walk stops at the
// null pointer that ends the array, so it may only be called for a setting that has a list.
std::string Items(SettingId id) {
    std::string items;
    for (const char* const* item = LayoutOf(id).items; *item != nullptr; ++item) {
        items += (items.empty() ? "" : ", ") + std::string(*item);
    }
    return items;
}

// The manual's values column names the field's length, a number's range and
// default, a list's items in order.
void ExpectValuesOf(SettingId id, const std::string& values) {
    const SettingLayout& row = LayoutOf(id);
    const std::string length = "up to " + std::to_string(FieldOf(id).maxLength);
    switch (row.encoding) {
    case SettingEncoding::Text: {
        const std::size_t at = values.find(length);
        ASSERT_NE(at, std::string::npos) << values;
        // A digit right after the match would mean a longer number: "up to 4" is also found at the
        // start of "up to 40".
        const std::size_t after = at + length.size();
        EXPECT_TRUE(after == values.size() ||
                    !std::isdigit(static_cast<unsigned char>(values[after])))
            << values;
        if (IsPort(id)) {
            const std::string ceiling = std::to_string(PortCeiling);
            EXPECT_NE(values.find("above " + ceiling + " becomes " + ceiling), std::string::npos);
        }
        break;
    }
    case SettingEncoding::Word:
        // The whole cell must match, so no other words may stand in it. For Ilive that is "1 to
        // 99; empty or 0 becomes 10".
        EXPECT_EQ(values, std::to_string(row.lowest) + " to " + std::to_string(row.highest) +
                              "; empty or 0 becomes " + std::to_string(row.defaultNumber));
        break;
    case SettingEncoding::ListPosition:
        EXPECT_EQ(values, Items(id));
        break;
    case SettingEncoding::Flag:
        EXPECT_EQ(values, "on, off, true, false, 1, 0");
        break;
    }
}

// One table row as raw cell text; RowCaptions later splits a row that stands for several settings.
struct ManualRow {
    std::string names, window, values;
};

// The rows of the table under "# SETTINGS": "|  names", ":  window", ":  values".
std::vector<ManualRow> ManualSettings() {
    std::istringstream manual(SourceFile("man/brenvola-image.1.scd"));
    std::vector<ManualRow> rows;
    std::string line;
    bool inSettings = false;
    int column = 0;
    while (std::getline(manual, line)) {
        // Any top-level heading decides anew whether the table is being read, so the next one
        // after SETTINGS ends it. A "## " heading does not match this prefix.
        if (line.rfind("# ", 0) == 0) {
            inSettings = line == "# SETTINGS";
            continue;
        }
        // A cell line is a marker, two blanks and the text. The length test comes first, so that
        // compare and the substr below stay within the line.
        if (!inSettings || line.size() < 3 || line.compare(1, 2, "  ") != 0) {
            continue;
        }
        const std::string text = line.substr(3);
        if (line[0] == '|') {
            rows.push_back({text, "", ""});
            // A row's first ':' cell finds 1 here and goes to window; the counter then moves on,
            // and later ones go to values.
            column = 1;
        } else if (line[0] == ':' && !rows.empty()) {
            (column++ == 1 ? rows.back().window : rows.back().values) = text;
        }
    }
    return rows;
}

// "Serv0 .. Serv3" with "Servidor 1 .. 4", "E1, E2" with "Entrada 1, 2": the
// settings a row stands for, each with its caption.
std::map<std::string, std::string> RowCaptions(const ManualRow& row) {
    const std::string& window = row.window;
    std::map<std::string, std::string> captions;
    const std::size_t range = row.names.find(" .. ");
    const std::size_t pair = row.names.find(", ");
    if (range == std::string::npos && pair == std::string::npos) {
        captions[row.names] = window;
        return captions;
    }
    // The names count from 0 or 1 ("E1"), the captions from 1; a range runs
    // from its first name to its last, a pair is two.
    const std::size_t mark = range != std::string::npos ? range : pair;
    const std::string first = row.names.substr(0, mark);
    const std::string last = row.names.substr(mark + (range != std::string::npos ? 4 : 2));
    const std::string stem = first.substr(0, first.size() - 1);
    const std::string captionStem = window.substr(0, window.find_first_of("0123456789"));
    const int from = first.back() - '0';
    const int count = last.back() - '0' - from + 1;
    for (int i = 0; i < count; ++i) {
        captions[stem + std::to_string(from + i)] = captionStem + std::to_string(i + 1);
    }
    return captions;
}

TEST(CommandLineSurface, TheManualsSettingsTableIsTheSettingsTable) {
    std::map<std::string, const ManualRow*> described;
    std::map<std::string, std::string> captions;
    const std::vector<ManualRow> rows = ManualSettings();
    for (const ManualRow& row : rows) {
        for (const auto& [name, caption] : RowCaptions(row)) {
            EXPECT_EQ(described.count(name), 0u) << name << " twice";
            described[name] = &row;
            captions[name] = caption;
        }
    }
    // By name: each setting the table lacks or has beyond the settings table.
    std::vector<std::string> lacking;
    std::map<std::string, const ManualRow*> beyond = described;
    for (const SettingField& field : WindowFields) {
        const std::string name = LayoutOf(field.id).name;
        if (beyond.erase(name) == 0) {
            lacking.push_back(name);
        }
    }
    std::vector<std::string> extra;
    for (const auto& [name, row] : beyond) {
        extra.push_back(name);
    }
    EXPECT_EQ(lacking, std::vector<std::string>{})
        << "settings of image/image_layout.cpp that the SETTINGS table of "
           "man/brenvola-image.1.scd lacks: "
        << Regenerate;
    EXPECT_EQ(extra, std::vector<std::string>{})
        << "names in the SETTINGS table of man/brenvola-image.1.scd that are no setting: "
        << Regenerate;
    for (const SettingField& field : WindowFields) {
        const std::string name = LayoutOf(field.id).name;
        SCOPED_TRACE(name);
        if (described.count(name) == 0) {
            continue; // named above
        }
        EXPECT_EQ(captions[name], field.caption);
        ExpectValuesOf(field.id, described[name]->values);
    }
    // The two settings the window never shows are told as such.
    EXPECT_NE(
        SourceFile("man/brenvola-image.1.scd").find("The window keeps *Pin* and *Band* hidden"),
        std::string::npos);
}

// The words of the shell assignment "local NAME=\"...\"".
std::vector<std::string> CompletionWords(const std::string& script, const std::string& name) {
    const std::string start = "local " + name + "=\"";
    const std::size_t at = script.find(start);
    EXPECT_NE(at, std::string::npos) << name;
    // Without this return, the start computed below would come from npos.
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t from = at + start.size();
    // The text runs to the next double quote and is split at any white space, so the assignment
    // may span several lines.
    std::istringstream words(script.substr(from, script.find('"', from) - from));
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

TEST(CommandLineSurface, TheCompletionOffersEverySettingAndItsItems) {
    const std::string script = SourceFile("cli/brenvola-image.bash");
    std::vector<std::string> expected;
    for (const SettingLayout& row : ImageLayout) {
        expected.push_back(std::string(row.name) + "=");
    }
    EXPECT_EQ(CompletionWords(script, "settings"), expected)
        << "cli/brenvola-image.bash's settings against image/image_layout.cpp's: " << Regenerate;

    // Each list's items, quoted, on its own case line.
    for (const SettingId id : {SettingId::Pgm, SettingId::E1, SettingId::Band}) {
        std::string quoted;
        for (const char* const* item = LayoutOf(id).items; *item != nullptr; ++item) {
            quoted += (quoted.empty() ? "" : " ") + ("\"" + std::string(*item) + "\"");
        }
        EXPECT_NE(script.find("printf '%s\\n' " + quoted + " ;;"), std::string::npos)
            << "cli/brenvola-image.bash does not offer " << LayoutOf(id).name << "'s items "
            << quoted << ": " << Regenerate;
    }
}

// A word as the shell reads it inside single quotes.
std::string ShellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// What the completion offers for each line of words typed, the last word
// being completed, in the given locale: sorted by bytes, one space after
// each. One shell completes every line, so that a long table of lines costs
// no more shells than one.
std::vector<std::string> CompletedEach(const char* locale,
                                       const std::vector<std::vector<std::string>>& lines) {
    const std::string end = "(end of offers)";
    std::string script =
        "source /usr/share/bash-completion/bash_completion 2>/dev/null\n"
        "source " +
        ShellQuoted(std::string(BRENVOLA_SOURCE_DIR) + "/cli/brenvola-image.bash") +
        " || exit 1\n"
        "offer() {\n"
        "    COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
        "    COMP_LINE=\"${COMP_WORDS[*]}\"; COMP_POINT=${#COMP_LINE}\n"
        "    COMPREPLY=(); _brenvola_image 2>/dev/null\n"
        "    printf '%s\\n' \"${COMPREPLY[@]}\" " +
        ShellQuoted(end) + "\n}\n";
    for (const std::vector<std::string>& words : lines) {
        script += "offer";
        for (const std::string& word : words) {
            script += " " + ShellQuoted(word);
        }
        script += "\n";
    }
    std::vector<std::string> offered;
    std::vector<std::string> words;
    const std::string command = "LC_ALL=" + std::string(locale) + " bash -c " + ShellQuoted(script);
    if (std::FILE* out = ::popen(command.c_str(), "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, out) != nullptr) {
            std::string word(line);
            if (!word.empty() && word.back() == '\n') {
                word.pop_back();
            }
            if (word != end) {
                words.push_back(word);
                continue;
            }
            std::sort(words.begin(), words.end()); // bytes, as LC_ALL=C sort
            std::string joined;
            for (const std::string& each : words) {
                joined += each + " ";
            }
            offered.push_back(joined);
            words.clear();
        }
        ::pclose(out);
    }
    offered.resize(lines.size()); // a shell that stopped early offered nothing more
    return offered;
}

std::string Completed(const char* locale, const std::vector<std::string>& words) {
    return CompletedEach(locale, {words}).front();
}

// A list's value is matched as set matches it: without regard to letter
// case or accents, whatever the locale.
TEST(CommandLineSurface, TheCompletionMatchesValuesAsSetDoes) {
    if (std::ifstream("/usr/share/bash-completion/bash_completion").fail()) {
        GTEST_SKIP() << "no bash-completion";
    }
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"brenvola-image", "set", "-s", "Pgm="}, "Pgm=Pulso Pgm=Retenção "},
        {{"brenvola-image", "set", "-s", "Pgm=Retenc"}, "Pgm=Retenção "},
        {{"brenvola-image", "set", "-s", "pgm=RETENCA"}, "pgm=Retenção "},
        {{"brenvola-image", "set", "-s", "Pgm=RETENÇÃ"}, "Pgm=Retenção "},
        {{"brenvola-image", "set", "-s", "Pgm=retençã"}, "Pgm=Retenção "},
        {{"brenvola-image", "set", "-s", "band=egsm"}, "band=EGSM\\ DCS\\ \\(Outras\\) "},
        {{"brenvola-image", "set", "-s", "Mode=O"}, "Mode=off Mode=on "},
    };
    std::vector<std::vector<std::string>> lines;
    for (const auto& [words, expected] : cases) {
        lines.push_back(words);
    }
    for (const char* locale : {"C.UTF-8", "C"}) {
        const std::vector<std::string> offered = CompletedEach(locale, lines);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(std::string(locale) + ": " + cases[i].first.back());
            EXPECT_EQ(offered[i], cases[i].second);
        }
    }
}

// A FILE may be a folder, which stands for its image (a card's root, a
// card's folder in a box): the completion offers folders beside files.
TEST(CommandLineSurface, TheCompletionOffersFoldersAndFiles) {
    if (std::ifstream("/usr/share/bash-completion/bash_completion").fail()) {
        GTEST_SKIP() << "no bash-completion";
    }
    const WorkFolder folder;
    std::filesystem::create_directories("box/ana");
    std::filesystem::create_directories("box/bia");
    std::filesystem::create_directories("card");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the shell starts.
    std::ofstream("box/list.txt") << "x";
    std::ofstream("card/BRENVOLA.E2P") << "x";
    std::ofstream("notes.txt") << "x";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"brenvola-image", "show", "c"}, "card "},
        {{"brenvola-image", "set", "--create", "box/"}, "box/ana box/bia box/list.txt "},
        {{"brenvola-image", "diff", "card/"}, "card/BRENVOLA.E2P "},
        {{"brenvola-image", "check", ""}, "box card notes.txt "},
    };
    for (const auto& [words, expected] : cases) {
        SCOPED_TRACE(words.back());
        EXPECT_EQ(Completed("C.UTF-8", words), expected);
    }
}

} // namespace
