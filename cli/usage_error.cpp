#include "cli/usage_error.h"

#include "cli/shown_argument.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace brenvola {
namespace {

// An argument that the parser takes for an option but that reads as a file
// name: it starts with "-" and holds a dot or a path separator ("-x.E2P"),
// or a file of that name exists.
bool LooksLikeDashedFileName(const std::string& argument) {
    if (argument.size() < 2 || argument[0] != '-') {
        return false;
    }
    std::error_code ignored;
    return argument.find_first_of("./\\") != std::string::npos ||
           std::filesystem::exists(std::filesystem::u8path(argument), ignored);
}

// The command given (the first parsed subcommand), or the program itself.
const CLI::App& CommandGiven(const CLI::App& app) {
    const std::vector<CLI::App*> given = app.get_subcommands();
    return given.empty() ? app : *given.front();
}

// The option that "-s", "-sx", "--set" or "--set=x" names; null when the
// argument names none of the command's options.
const CLI::Option* OptionNamed(const CLI::App& command, const std::string& argument) {
    if (argument.size() < 2 || argument[0] != '-' || argument == "--") {
        return nullptr;
    }
    const std::string name =
        argument[1] == '-' ? argument.substr(0, argument.find('=')) : argument.substr(0, 2);
    return command.get_option_no_throw(name);
}

// The options of the command as typed, up to "--": each with the value
// written onto it ("--set=x", "-sx"), if any, and whether an argument that
// could be its value follows.
struct TypedOption {
    const CLI::Option* option;
    std::optional<std::string> attachedValue;
    bool valueFollows;
};

std::vector<TypedOption> TypedOptions(const CLI::App& command,
                                      const std::vector<std::string>& arguments) {
    std::vector<TypedOption> typed;
    for (std::size_t i = 1; i < arguments.size() && arguments[i] != "--"; ++i) {
        const std::string& argument = arguments[i];
        if (const CLI::Option* option = OptionNamed(command, argument)) {
            const std::size_t equals = argument.find('=');
            std::optional<std::string> attached;
            if (argument[1] == '-' && equals != std::string::npos) {
                attached = argument.substr(equals + 1);
            } else if (argument[1] != '-' && argument.size() > 2) {
                attached = argument.substr(2);
            }
            const bool follows =
                i + 1 < arguments.size() && !arguments[i + 1].empty() && arguments[i + 1][0] != '-';
            typed.push_back({option, attached, follows});
        }
    }
    return typed;
}

std::string Shown(const std::vector<std::string>& words) {
    std::string shown;
    for (const std::string& word : words) {
        shown += (shown.empty() ? "" : " ") + ShownArgument(word);
    }
    return shown;
}

std::string Unexpected(const CLI::App& app) {
    const std::vector<std::string> extras = app.remaining(true);
    if (extras.empty()) {
        return "unexpected argument";
    }
    std::string message =
        (extras.size() == 1 ? "unexpected argument: " : "unexpected arguments: ") + Shown(extras);
    for (const std::string& extra : extras) {
        if (LooksLikeDashedFileName(extra)) {
            return message + "; a file name that starts with - goes after --";
        }
    }
    return message;
}

// The number of an option's values is wrong: a value missing, or an option
// of one value typed twice (--profile a --profile b).
std::string WrongValueCount(const CLI::App& app, const std::vector<std::string>& arguments) {
    const std::vector<TypedOption> typed = TypedOptions(CommandGiven(app), arguments);
    for (const TypedOption& option : typed) {
        if (option.option->get_expected_min() > 0 && !option.attachedValue &&
            !option.valueFollows) {
            return option.option->get_name() + " needs a value";
        }
    }
    for (auto first = typed.begin(); first != typed.end(); ++first) {
        const bool again = std::any_of(first + 1, typed.end(), [&first](const TypedOption& later) {
            return later.option == first->option;
        });
        if (again && first->option->get_expected_max() == 1) {
            return first->option->get_name() + " is given twice";
        }
    }
    return "an option needs a value";
}

std::string ValueNotTaken(const CLI::App& app, const std::vector<std::string>& arguments) {
    const CLI::App& command = CommandGiven(app);
    for (const TypedOption& typed : TypedOptions(command, arguments)) {
        if (typed.option->get_expected_max() == 0 && typed.attachedValue) {
            return typed.option->get_name() +
                   " takes no value: " + ShownArgument(*typed.attachedValue);
        }
    }
    return "an option's value cannot be read";
}

std::string Missing(const CLI::App& app, const std::string& commandNames) {
    if (app.get_subcommands().empty()) {
        return "a command is required: " + commandNames;
    }
    const CLI::App& command = CommandGiven(app);
    for (const CLI::Option* option : command.get_options()) {
        if (option->get_required() && option->count() == 0) {
            return command.get_name() + " needs " + option->get_name();
        }
    }
    return command.get_name() + " needs more arguments";
}

} // namespace

std::string UsageError(const CLI::ParseError& error, const CLI::App& app,
                       const std::vector<std::string>& arguments, const std::string& commandNames) {
    if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
        return Unexpected(app);
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
        return WrongValueCount(app, arguments);
    }
    if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
        return ValueNotTaken(app, arguments);
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
        return Missing(app, commandNames);
    }
    return "the command line cannot be read";
}

} // namespace brenvola
