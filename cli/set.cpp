// set: the window's load, typed fields and save, for any number of images.

#include "cli/commands.h"
#include "cli/file_error_text.h"
#include "cli/option_rows.h"
#include "cli/profile_text.h"
#include "cli/rewrite_warning.h"
#include "cli/set_option.h"
#include "cli/setting_help.h"
#include "cli/setting_names.h"
#include "cli/shown_argument.h"
#include "cli/terminal_text.h"
#include "common/interruption.h"
#include "image/image_hold.h"
#include "image/image_read.h"
#include "profile/image_write.h"
#include "profile/profile_check.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

namespace brenvola {

namespace {

// Everything given, checked and turned into the window's values before any
// image is touched: the profile first, then the -s options over it.
bool GatherChanges(const SetOptions& options, std::vector<SettingChange>& changes) {
    // Where a value was given, for messages: "cards.json:3" or "-s".
    struct Given {
        SettingChange change;
        std::string where;
    };
    std::vector<Given> all;
    const auto add = [&all](SettingId id, const std::string& key, const GivenValue& value,
                            std::size_t line, const std::string& where) {
        Given given;
        given.change.id = id;
        given.change.key = key;
        given.change.given = value;
        given.change.line = line;
        given.where = where;
        all.push_back(std::move(given));
    };
    std::string error;
    if (options.profileGiven) {
        const std::string name = options.profile == "-" ? "<stdin>" : ShownPath(options.profile);
        const ProfileFile file =
            options.profile == "-" ? ReadProfileStandardInput() : ReadProfileFile(options.profile);
        if (file.outcome != ProfileFileOutcome::Read) {
            ReportError(ProfileFileText(name, file));
            return false;
        }
        const ParsedProfile parsed = ParseProfile(file.text);
        if (!parsed.ok) {
            ReportError(ProfileErrorText(name, parsed.error));
            return false;
        }
        for (const ProfileAssignment& a : parsed.assignments) {
            add(a.id, a.key, a.value, a.line, name + ":" + std::to_string(a.line));
        }
    }
    std::vector<SetOption> fromOptions;
    for (const std::string& option : options.assignments) {
        SetOption assignment;
        if (!ParseSetOption(option, assignment, error)) {
            ReportError(error);
            return false;
        }
        for (const SetOption& earlier : fromOptions) {
            if (earlier.id == assignment.id) {
                ReportError("-s: " + Echoed(assignment.key) + " is given twice");
                return false;
            }
        }
        fromOptions.push_back(assignment);
    }
    for (const SetOption& o : fromOptions) {
        add(o.id, o.key, o.value, 0, "-s");
    }

    for (Given& given : all) {
        SettingChange& change = given.change;
        if (const std::optional<ValueRefusal> refusal =
                TakeGivenValue(change.id, change.given, change.taken)) {
            ReportError(given.where + ": " + Echoed(change.key) + " " +
                        ShownValue(change.id, change.given) + ": " +
                        ValueRefusalText(change.id, *refusal));
            return false;
        }
        changes.push_back(change);
    }
    return true;
}

// A file's error: "name: what", or what alone for an empty name.
void ReportFileError(const std::string& path, const std::string& what) {
    ReportError(path.empty() ? what : ShownPath(path) + ": " + what);
}

// What became of one image.
enum class SetOutcome { Written, NotWritten, Interrupted };

// One image: held against other runs while it is read, changed, checked as
// the window's save checks, and written back through the same open file.
SetOutcome SetOne(const std::string& path, const std::vector<SettingChange>& changes,
                  const SetOptions& options, int waitMs) {
    ImageWriteOptions write;
    write.create = options.create;
    write.anySize = options.anySize;
    write.waitMs = waitMs;
    const ImageWriteResult result = WriteImageChanges(path, changes, write);
    const std::string reason = FileErrorText(result.error);
    switch (result.outcome) {
    case ImageWriteOutcome::NotTaken:
        if (result.error.kind == ImageErrorKind::Interrupted && InterruptionRequested()) {
            return SetOutcome::Interrupted;
        }
        ReportFileError(path, reason + (result.error.kind == ImageErrorKind::Missing
                                            ? " (--create makes a new image)"
                                            : ""));
        return SetOutcome::NotWritten;
    case ImageWriteOutcome::NotAnImage:
        ReportFileError(path, "not an image: " + Counted(result.size, "byte"));
        return SetOutcome::NotWritten;
    case ImageWriteOutcome::Refused:
        for (const ServerProblem& problem : result.problems) {
            ReportFileError(path, "not written: " + ServerProblemText(problem));
        }
        return SetOutcome::NotWritten;
    case ImageWriteOutcome::NotWritten:
    case ImageWriteOutcome::Changed: // set expects anything: never
        ReportFileError(path, "not written: " + reason);
        return SetOutcome::NotWritten;
    case ImageWriteOutcome::PartlyWritten:
        ReportFileError(path,
                        "partly written: the image is damaged; write it again (" + reason + ")");
        return SetOutcome::NotWritten;
    case ImageWriteOutcome::VerifyFailed:
    case ImageWriteOutcome::Written:
        break;
    }
    if (!options.quiet) {
        const std::size_t length =
            result.size < ImageSize ? static_cast<std::size_t>(result.size) : ImageSize;
        for (const std::string& warning : RewriteWarnings(result.report, length)) {
            ReportFileError(path, "warning: " + warning);
        }
    }
    return SetOutcome::Written;
}

// A FILE as typed that reads as a setting and names no file is a forgotten
// -s; one with * or ? whatever the reason it names none: no Windows name
// holds them, and the pattern the program would make of it there is a slip.
// A path into a folder so named (the image of a card's folder Apn=zap) is no
// slip.
bool IsForgottenOption(const std::string& typed) {
    const std::size_t equals = typed.find('=');
    if (equals == std::string::npos || !FindSetting(typed.substr(0, equals))) {
        return false;
    }
    std::uint8_t scratch[ImageSize];
    std::size_t length = 0;
    std::error_code ignored;
    const ImageError error = ImageReadFile(typed.c_str(), scratch, length);
    return error.Failed() &&
           (error.kind == ImageErrorKind::Missing ||
            typed.find_first_of("*?") != std::string::npos) &&
           !std::filesystem::is_directory(*std::filesystem::u8path(typed).begin(), ignored);
}

// Refuses a forgotten -s among the FILE arguments as typed, before any
// pattern is expanded and any image touched, and before "nothing to set":
// it may be the only setting given. True when refused.
bool RefuseForgottenOption(const std::vector<std::string>& typed) {
    for (const std::string& file : typed) {
        if (IsForgottenOption(file)) {
            const std::string shown = ShownArgument(file);
            ReportError(shown + ": no such image; did you mean -s " + shown + "?");
            return true;
        }
    }
    return false;
}

// The longest --wait: a day, far below what the wait's milliseconds hold.
constexpr int LongestWaitSeconds = 86400;

// --wait's whole seconds as milliseconds; the default when it is not given.
bool TakeWait(bool given, const std::string& typed, int& waitMs) {
    if (!given) {
        waitMs = ImageHoldWaitMs;
        return true;
    }
    int seconds = 0;
    const char* end = typed.data() + typed.size();
    const auto [stop, failure] = std::from_chars(typed.data(), end, seconds);
    if (failure != std::errc() || stop != end || seconds < 0 || seconds > LongestWaitSeconds) {
        ReportError("--wait: " + ShownArgument(typed) + " is not a number of seconds from 0 to " +
                    std::to_string(LongestWaitSeconds));
        return false;
    }
    waitMs = seconds * 1000;
    return true;
}

// Said once a batch stops for an interruption: how far it came.
void ReportInterruption(std::size_t done, std::size_t total) {
    const std::size_t left = total - done;
    ReportError("interrupted after " + std::to_string(done) + " of " + std::to_string(total) +
                (total == 1 ? " image" : " images") + ": " + std::to_string(left) +
                (left == 1 ? " image was" : " images were") + " not touched");
}

} // namespace

ExitStatus RunSet(const SetOptions& options) {
    if (options.profileGiven && options.profile.empty()) {
        ReportError("--profile: the profile's name is empty (- reads standard input)");
        return ExitStatus::Failure;
    }
    if (options.assignments.empty() && !options.profileGiven) {
        ReportError("nothing to set: give -s KEY=VALUE or --profile (see set --help)");
        return ExitStatus::Failure;
    }
    int waitMs = 0;
    std::vector<SettingChange> changes;
    if (!TakeWait(options.waitGiven, options.wait, waitMs) || !GatherChanges(options, changes)) {
        return ExitStatus::Failure;
    }
    // From here on every image is finished or left untouched: Ctrl-C or a
    // closed terminal stops the batch between two images, and a reader of
    // the messages that went away stops nothing.
    CatchInterruption();
    IgnoreBrokenPipe();
    ExitStatus status = ExitStatus::Ok;
    std::size_t done = 0;
    for (const std::string& path : options.files) {
        const SetOutcome outcome = InterruptionRequested() ? SetOutcome::Interrupted
                                                           : SetOne(path, changes, options, waitMs);
        if (outcome == SetOutcome::Interrupted) {
            ReportInterruption(done, options.files.size());
            EndInterrupted();
        }
        ++done;
        if (outcome == SetOutcome::NotWritten) {
            status = ExitStatus::Found;
        }
    }
    return status;
}

Command AddSetCommand(CLI::App& program) {
    auto options = std::make_shared<SetOptions>();
    CLI::App* command = program.add_subcommand(
        "set", "Load each image as the window does, change the given settings and save it.");
    CLI::Option* profile = AddRowOption(*command, "--profile", options->profile);
    AddRowOption(*command, "--set", options->assignments)->allow_extra_args(false);
    AddRowOption(*command, "--create", options->create);
    AddRowOption(*command, "--any-size", options->anySize);
    AddRowOption(*command, "--quiet", options->quiet);
    CLI::Option* wait = AddRowOption(*command, "--wait", options->wait);
    command->add_option("FILE", options->files, FilesHelp());
    command->footer(SetHelpFooter());
    return {command, [options, profile, wait] {
                // A pattern that matches no file is an image not written.
                options->profileGiven = profile->count() > 0;
                options->waitGiven = wait->count() > 0;
                if (RefuseForgottenOption(options->files)) {
                    return ExitStatus::Failure;
                }
                return RunOnFiles(options->files, ExitStatus::Found, options->create,
                                  [options] { return RunSet(*options); });
            }};
}

} // namespace brenvola
