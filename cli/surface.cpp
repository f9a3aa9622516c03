#include "cli/surface.h"

#include "cli/setting_help.h"
#include "image/image_layout.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <sstream>

namespace brenvola {

namespace {

// An option that takes a value: how the manual names the value and what the
// completion offers for it (a function of cli/brenvola-image.bash).
struct ValueOption {
    const char* name; // its long name
    const char* manual;
    const char* completion;
};
const ValueOption ValueOptions[] = {
    {"profile", "_PROFILE.json_|*-*", "_brenvola_image_profile"},
    {"set", "_KEY_=_VALUE_", "_brenvola_image_setting \"$cur\" \"$settings\""},
    {"wait", "_SECONDS_", "COMPREPLY=()"}, // a number: nothing to offer
};

const ValueOption* ValueOptionOf(const CLI::Option& option) {
    for (const ValueOption& known : ValueOptions) {
        for (const std::string& name : option.get_lnames()) {
            if (name == known.name) {
                return &known;
            }
        }
    }
    return nullptr;
}

std::vector<const CLI::App*> Commands(const CLI::App& program) {
    return program.get_subcommands([](const CLI::App*) { return true; });
}

bool IsHelp(const CLI::App& command, const CLI::Option* option) {
    return option == command.get_help_ptr();
}

bool TakesValue(const CLI::Option& option) {
    return option.get_expected_max() > 0;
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

// "[*--json*]", "[*-s* _KEY_=_VALUE_]...", "_FILE_A_", "[_FILE_...]".
std::vector<std::string> SynopsisItems(const CLI::App& command) {
    std::vector<std::string> items;
    for (const CLI::Option* option : NamedOptions(command)) {
        std::string item = "*" + ManualName(*option) + "*";
        if (TakesValue(*option)) {
            const ValueOption* value = ValueOptionOf(*option);
            item += std::string(" ") + (value != nullptr ? value->manual : "_VALUE_");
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

std::string OptionValueFunction(const CLI::App& program) {
    std::vector<std::pair<std::string, std::string>> cases; // names, completion
    for (const CLI::App* command : Commands(program)) {
        for (const CLI::Option* option : NamedOptions(*command)) {
            const ValueOption* value = TakesValue(*option) ? ValueOptionOf(*option) : nullptr;
            if (value == nullptr) {
                continue;
            }
            std::string names;
            for (const std::string& name : TypedNames(*option)) {
                names += (names.empty() ? "" : " | ") + name;
            }
            if (std::find(cases.begin(), cases.end(),
                          std::make_pair(names, std::string(value->completion))) == cases.end()) {
                cases.emplace_back(names, value->completion);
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

// Where a line starts that begins with start, from position from on.
std::size_t LineStarting(const std::string& text, const std::string& start, std::size_t from = 0) {
    for (std::size_t at = from; at < text.size(); at = text.find('\n', at) + 1) {
        if (text.compare(at, start.size(), start) == 0) {
            return at;
        }
        if (text.find('\n', at) == std::string::npos) {
            break;
        }
    }
    return std::string::npos;
}

} // namespace

Blocks CompletionBlocks(const CLI::App& program) {
    return {{"values", ValuesFunction()},
            {"options", OptionsFunction(program)},
            {"option values", OptionValueFunction(program)},
            {"words", WordsBlock(program)}};
}

Blocks ManualBlocks(const CLI::App& program) {
    Blocks blocks;
    std::string synopsis;
    for (const CLI::App* command : Commands(program)) {
        const std::vector<std::string> items = SynopsisItems(*command);
        synopsis +=
            Wrapped("*" + program.get_name() + "* *" + command->get_name() + "*", items) + "\n";
        blocks["command " + command->get_name()] = Wrapped("*" + command->get_name() + "*", items);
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

std::vector<std::string> ManualOmissions(const CLI::App& program, const std::string& manual) {
    std::vector<std::string> omissions;
    for (const CLI::App* command : Commands(program)) {
        // From the command's first line to the next command's or section.
        const std::string marker = "; <<< generated: command " + command->get_name() + "\n";
        const std::size_t from = manual.find(marker);
        if (from == std::string::npos) {
            omissions.push_back("man/brenvola-image.1.scd: describe " + command->get_name() +
                                " under COMMANDS (with its \"; >>> generated: command " +
                                command->get_name() + "\" block)");
            continue;
        }
        std::size_t to = std::min(LineStarting(manual, "; >>> generated: command ", from),
                                  LineStarting(manual, "# ", from));
        const std::string description = manual.substr(from, to - from);
        for (const CLI::Option* option : NamedOptions(*command)) {
            const std::vector<std::string> names = TypedNames(*option);
            const bool told = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
                return description.find("*" + n + "*") != std::string::npos;
            });
            if (!told) {
                omissions.push_back("man/brenvola-image.1.scd: say under COMMANDS what " +
                                    command->get_name() + "'s " + names.back() + " does");
            }
        }
    }
    return omissions;
}

std::vector<std::string> UnknownValueOptions(const CLI::App& program) {
    std::vector<std::string> unknown;
    for (const CLI::App* command : Commands(program)) {
        for (const CLI::Option* option : NamedOptions(*command)) {
            if (TakesValue(*option) && ValueOptionOf(*option) == nullptr) {
                unknown.push_back("cli/surface.cpp: give " + command->get_name() + "'s " +
                                  TypedNames(*option).back() +
                                  " a row in ValueOptions (its value's name in the manual and "
                                  "its completion)");
            }
        }
    }
    return unknown;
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
