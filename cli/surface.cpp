#include "cli/surface.h"

#include "cli/option_rows.h"
#include "cli/setting_help.h"
#include "image/image_layout.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <sstream>

namespace brenvola {

namespace {

using Rows = std::vector<OptionRow>;

std::vector<const CLI::App*> Commands(const CLI::App& program) {
    return program.get_subcommands([](const CLI::App*) { return true; });
}

bool IsHelp(const CLI::App& command, const CLI::Option* option) {
    return option == command.get_help_ptr();
}

bool Repeats(const CLI::Option& option) {
    return option.get_items_expected_max() > 1;
}

// The options the user types, in the order they were added, help left out.
std::vector<const CLI::Option*> NamedOptions(const CLI::App& command) {
    std::vector<const CLI::Option*> named;
    for (const CLI::Option* option : command.get_options()) {
        if (!option->get_positional() && !IsHelp(command, option)) {
            named.push_back(option);
        }
    }
    return named;
}

// Every name of an option as typed: "-s", "--set".
std::vector<std::string> TypedNames(const CLI::Option& option) {
    std::vector<std::string> names;
    for (const std::string& name : option.get_snames()) {
        names.push_back("-" + name);
    }
    for (const std::string& name : option.get_lnames()) {
        names.push_back("--" + name);
    }
    return names;
}

// The manual names an option by its shortest name.
std::string ManualName(const CLI::Option& option) {
    return TypedNames(option).front();
}

std::string Lowered(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The row of a command's option; null when it has none.
const OptionRow* RowOf(const Rows& rows, const CLI::App& command, const CLI::Option& option) {
    const std::vector<std::string> names = option.get_lnames();
    return names.empty() ? nullptr : FindOptionRow(rows, command.get_name(), "--" + names.front());
}

// A value's name as the manual writes it: "KEY=VALUE" as "_KEY_=_VALUE_",
// "PROFILE.json|-" as "_PROFILE.json_|*-*" (a part without a letter is
// typed as it is).
std::string ManualValue(const std::string& value) {
    std::string text;
    std::size_t from = 0;
    while (from <= value.size()) {
        const std::size_t bar = std::min(value.find('|', from), value.size());
        const std::string part = value.substr(from, bar - from);
        text += from == 0 ? "" : "|";
        if (std::none_of(part.begin(), part.end(),
                         [](char c) { return std::isalpha(static_cast<unsigned char>(c)); })) {
            text += "*" + part + "*";
        } else {
            std::size_t at = 0;
            for (std::size_t equals; (equals = part.find('=', at)) != std::string::npos;
                 at = equals + 1) {
                text += "_" + part.substr(at, equals - at) + "_=";
            }
            text += "_" + part.substr(at) + "_";
        }
        from = bar + 1;
    }
    return text;
}

// "*-s*, *--set* _KEY_=_VALUE_": how the manual's paragraph of an option starts.
std::string ManualLead(const CLI::Option& option, const OptionRow& row) {
    std::string lead;
    for (const std::string& name : TypedNames(option)) {
        lead += (lead.empty() ? "*" : ", *") + name + "*";
    }
    return row.value != nullptr ? lead + " " + ManualValue(row.value) : lead;
}

// "[*--json*]", "[*-s* _KEY_=_VALUE_]...", "_FILE_A_", "[_FILE_...]".
std::vector<std::string> SynopsisItems(const CLI::App& command, const Rows& rows) {
    std::vector<std::string> items;
    for (const CLI::Option* option : NamedOptions(command)) {
        const OptionRow* row = RowOf(rows, command, *option);
        if (row == nullptr) {
            continue; // a problem of its own (RowProblems)
        }
        std::string item = "*" + ManualName(*option) + "*";
        if (row->value != nullptr) {
            item += " " + ManualValue(row->value);
        }
        items.push_back("[" + item + "]" + (Repeats(*option) ? "..." : ""));
    }
    for (const CLI::Option* option : command.get_options()) {
        if (!option->get_positional()) {
            continue;
        }
        const std::string name = "_" + option->get_name() + "_" + (Repeats(*option) ? "..." : "");
        items.push_back(option->get_required() ? name : "[" + name + "]");
    }
    return items;
}

// Items after start, broken with scdoc's " ++" before a line would pass 80.
std::string Wrapped(const std::string& start, const std::vector<std::string>& items) {
    std::string text;
    std::string line = start;
    for (const std::string& item : items) {
        if (line.size() + 1 + item.size() > 80) {
            text += line + " ++\n";
            line = item;
        } else {
            line += " " + item;
        }
    }
    return text + line + "\n";
}

std::string SettingsTable() {
    std::string table = "[[ *Name*\n:< *Window*\n:< *Values*\n";
    for (const SettingGroup& group : SettingGroups()) {
        table += "|  " + group.Names() + "\n:  " + group.Captions() +
                 "\n:  " + SettingValuesText(group.ids.front()) + "\n";
    }
    return table + "\n"; // a table ends at a blank line, before any comment
}

std::string Quoted(const std::string& word) {
    return "\"" + word + "\"";
}

std::string ValuesFunction() {
    // Settings with the same words share a case ("e1 | e2").
    std::vector<std::pair<std::string, std::string>> cases; // names, words
    for (const SettingLayout& row : ImageLayout) {
        std::string words;
        for (const std::string& word : SettingValueWords(row.id)) {
            words += " " + Quoted(word);
        }
        if (words.empty()) {
            continue;
        }
        auto same = std::find_if(cases.begin(), cases.end(),
                                 [&words](const auto& c) { return c.second == words; });
        if (same != cases.end()) {
            same->first += " | " + Lowered(row.name);
        } else {
            cases.emplace_back(Lowered(row.name), words);
        }
    }
    std::string text = "# The values of a setting (its name in lower case), one per line.\n"
                       "_brenvola_image_values() {\n    case $1 in\n";
    for (const auto& [names, words] : cases) {
        text += "    " + names + ") printf '%s\\n'" + words + " ;;\n";
    }
    return text + "    esac\n}\n";
}

std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

std::string WordsBlock(const CLI::App& program) {
    std::vector<std::string> commands;
    for (const CLI::App* command : Commands(program)) {
        commands.push_back(command->get_name());
    }
    std::vector<std::string> settings;
    for (const SettingLayout& row : ImageLayout) {
        settings.push_back(std::string(row.name) + "=");
    }
    std::vector<std::string> global;
    for (const CLI::Option* option : program.get_options()) {
        for (const std::string& name : option->get_lnames()) {
            global.push_back("--" + name);
        }
    }
    return "    local commands=\"" + Joined(commands) + "\"\n    local settings=\"" +
           Joined(settings) + "\"\n    local global_options=\"" + Joined(global) + "\"\n";
}

std::string OptionsFunction(const CLI::App& program) {
    std::string text = "# The options of a command.\n_brenvola_image_options() {\n    case $1 in\n";
    for (const CLI::App* command : Commands(program)) {
        std::vector<std::string> names;
        if (command->get_help_ptr() != nullptr) {
            names.push_back("--" + command->get_help_ptr()->get_lnames().front());
        }
        for (const CLI::Option* option : NamedOptions(*command)) {
            for (const std::string& name : TypedNames(*option)) {
                names.push_back(name);
            }
        }
        text += "    " + command->get_name() + ") printf '%s' \"" + Joined(names) + "\" ;;\n";
    }
    return text + "    esac\n}\n";
}

std::string OptionValueFunction(const CLI::App& program, const Rows& rows) {
    std::vector<std::pair<std::string, std::string>> cases; // names, completion
    for (const CLI::App* command : Commands(program)) {
        for (const CLI::Option* option : NamedOptions(*command)) {
            const OptionRow* row = RowOf(rows, *command, *option);
            if (row == nullptr || row->completion == nullptr) {
                continue;
            }
            std::string names;
            for (const std::string& name : TypedNames(*option)) {
                names += (names.empty() ? "" : " | ") + name;
            }
            if (std::find(cases.begin(), cases.end(),
                          std::make_pair(names, std::string(row->completion))) == cases.end()) {
                cases.emplace_back(names, row->completion);
            }
        }
    }
    std::string text = "# Completes the value of the option $1 and succeeds; fails for an option\n"
                       "# that takes no value.\n_brenvola_image_option_value() {\n    case $1 in\n";
    for (const auto& [names, completion] : cases) {
        text += "    " + names + ") " + completion + " ;;\n";
    }
    return text + "    *) return 1 ;;\n    esac\n}\n";
}

// A word that scdoc would read as markup at the start of a line: a list
// item, a heading, a table or a comment.
bool StartsBlock(const std::string& word) {
    return word == "-" || word == "." || word == "|" || word == ":" ||
           word.find_first_of("#;[") == 0;
}

// Whether a word leaves a *bold* span open: it holds an odd number of stars
// not escaped by a backslash.
bool OpensBold(const std::string& word, bool open) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '\\') {
            ++i;
        } else if (word[i] == '*') {
            open = !open;
        }
    }
    return open;
}

// A paragraph indented by a tab, lines broken between words so that none
// passes 80 columns (the tab counts 8) unless a word alone would; never
// inside a *bold* span, and never before a word that would start markup.
std::string IndentedParagraph(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    bool open = false;
    for (std::string word; in >> word;) {
        if (open && !words.empty()) {
            words.back() += " " + word;
        } else {
            words.push_back(word);
        }
        open = OpensBold(word, open);
    }
    std::string out;
    std::string line;
    for (const std::string& word : words) {
        if (!line.empty() && 8 + line.size() + 1 + word.size() > 80 && !StartsBlock(word)) {
            out += "\t" + line + "\n";
            line = word;
        } else {
            line += (line.empty() ? "" : " ") + word;
        }
    }
    return line.empty() ? out : out + "\t" + line + "\n";
}

// Under COMMANDS, each of a command's options: its names and value, then its
// row's paragraphs.
std::string OptionParagraphs(const CLI::App& command, const Rows& rows) {
    std::string text;
    for (const CLI::Option* option : NamedOptions(command)) {
        const OptionRow* row = RowOf(rows, command, *option);
        if (row == nullptr) {
            continue;
        }
        // A row without its paragraph is a problem of its own (RowProblems).
        const std::string paragraphs =
            ManualLead(*option, *row) + " " + (row->manual != nullptr ? row->manual : "");
        std::size_t from = 0;
        while (from < paragraphs.size()) {
            std::size_t to = paragraphs.find("\n\n", from);
            to = to == std::string::npos ? paragraphs.size() : to;
            text +=
                (text.empty() ? "" : "\n") + IndentedParagraph(paragraphs.substr(from, to - from));
            from = to + 2;
        }
    }
    return text;
}

} // namespace

Blocks CompletionBlocks(const CLI::App& program, const Rows& rows) {
    return {{"values", ValuesFunction()},
            {"options", OptionsFunction(program)},
            {"option values", OptionValueFunction(program, rows)},
            {"words", WordsBlock(program)}};
}

Blocks ManualBlocks(const CLI::App& program, const Rows& rows) {
    Blocks blocks;
    std::string synopsis;
    for (const CLI::App* command : Commands(program)) {
        const std::vector<std::string> items = SynopsisItems(*command, rows);
        synopsis +=
            Wrapped("*" + program.get_name() + "* *" + command->get_name() + "*", items) + "\n";
        blocks["command " + command->get_name()] = Wrapped("*" + command->get_name() + "*", items);
        blocks["options " + command->get_name()] = OptionParagraphs(*command, rows);
    }
    std::vector<std::string> global;
    for (const CLI::Option* option : program.get_options()) {
        global.push_back("*--" + option->get_lnames().front() + "*");
    }
    std::string alternatives;
    for (const std::string& name : global) {
        alternatives += (alternatives.empty() ? "" : " | ") + name;
    }
    synopsis += "*" + program.get_name() + "* " + alternatives + "\n";
    blocks["synopsis"] = synopsis;
    blocks["settings"] = SettingsTable();
    return blocks;
}

std::vector<std::string> RowProblems(const CLI::App& program, const Rows& rows) {
    std::vector<std::string> problems;
    for (const OptionRow& row : rows) {
        const std::string option = std::string(row.command) + "'s " + row.names;
        const std::vector<const CLI::App*> commands = Commands(program);
        const bool added = std::any_of(commands.begin(), commands.end(), [&](const CLI::App* c) {
            const std::vector<const CLI::Option*> named = NamedOptions(*c);
            return std::any_of(named.begin(), named.end(),
                               [&](const CLI::Option* o) { return RowOf(rows, *c, *o) == &row; });
        });
        if (!added) {
            problems.push_back("cli/option_rows.cpp: the row of " + option +
                               " is added to no command (AddRowOption in the command's file)");
        }
        if (row.value != nullptr && row.completion == nullptr) {
            problems.push_back("cli/option_rows.cpp: give the row of " + option +
                               " what completes its value");
        }
        if (row.help == nullptr || *row.help == '\0' || row.manual == nullptr ||
            *row.manual == '\0') {
            problems.push_back("cli/option_rows.cpp: give the row of " + option +
                               " its help and its manual paragraph");
        }
    }
    for (const CLI::App* command : Commands(program)) {
        for (const CLI::Option* option : NamedOptions(*command)) {
            if (RowOf(rows, *command, *option) == nullptr) {
                problems.push_back("cli/option_rows.cpp: give " + command->get_name() + "'s " +
                                   TypedNames(*option).back() +
                                   " a row (its names, value, completion, help and manual "
                                   "paragraph) and add it with AddRowOption");
            }
        }
    }
    return problems;
}

std::string WithBlocks(const std::string& text, const std::string& comment, const Blocks& blocks,
                       std::vector<std::string>& problems) {
    const std::string begin = comment + " >>> generated: ";
    const std::string end = comment + " <<< generated: ";
    std::istringstream lines(text);
    std::string out;
    std::string line;
    std::map<std::string, bool> found;
    while (std::getline(lines, line)) {
        out += line + "\n";
        if (line.compare(0, begin.size(), begin) != 0) {
            continue;
        }
        const std::string name = line.substr(begin.size());
        const auto block = blocks.find(name);
        if (block == blocks.end()) {
            problems.push_back("a block \"" + name + "\" that the program does not generate");
        } else {
            out += block->second;
            found[name] = true;
        }
        bool closed = false;
        while (!closed && std::getline(lines, line)) {
            closed = line == end + name;
        }
        if (!closed) {
            // Everything after the block would be lost: leave the file as it is.
            problems.push_back("the block \"" + name + "\" has no line \"" + end + name + "\"");
            return text;
        }
        out += end + name + "\n";
    }
    for (const auto& [name, lines] : blocks) {
        if (!found[name]) {
            problems.push_back("no block \"" + name + "\" (between \"" + begin + name +
                               "\" and \"" + end + name + "\")");
        }
    }
    return out;
}

} // namespace brenvola
