// set: the window's load, typed fields and save, for any number of images.

#include "cli/commands.h"
#include "cli/profile.h"
#include "cli/rewrite_warning.h"
#include "cli/setting_names.h"
#include "cli/shown_argument.h"
#include "cli/terminal_text.h"
#include "common/interruption.h"
#include "image/image_file.h"
#include "image/image_hold.h"
#include "image/image_read.h"
#include "image/setting_rules.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace brenvola {

namespace {

struct Change {
    SettingId id;
    SettingValue value;
    GivenValue given; // as the caller wrote it, for the warning
};

// A profile's file: a regular file as an image is opened, or a pipe
// (--profile <(command), /dev/stdin), whose open waits for its writer as a
// shell user expects. A device, a folder or a serial line is refused.
std::FILE* OpenProfile(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_fifo(std::filesystem::u8path(path), ignored)) {
        return std::fopen(path.c_str(), "rb");
    }
    return ImageOpenOtherFile(path.c_str());
}

// Reads a profile of at most ProfileSizeLimit bytes, and one byte more to
// tell a larger one, which is refused unread.
bool ReadProfile(const std::string& path, const std::string& name, std::string& text,
                 std::string& error) {
    const bool standardInput = path == "-";
    errno = 0;
    std::FILE* stream = standardInput ? stdin : OpenProfile(path);
    if (stream == nullptr) {
        error = name + ": " +
                (errno == ImageNotRegularFile ? "neither a regular file nor a pipe"
                                              : ImageErrorText(errno != 0 ? errno : EIO));
        return false;
    }
    // Unbuffered, each read asks for no more than is still taken: a buffered
    // stream would read a whole block past the limit out of a pipe.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    char buffer[4096];
    std::size_t got = 0;
    while (text.size() <= ProfileSizeLimit &&
           (got = std::fread(buffer, 1, std::min(sizeof buffer, ProfileSizeLimit + 1 - text.size()),
                             stream)) > 0) {
        text.append(buffer, got);
    }
    const bool failed = std::ferror(stream) != 0;
    const int readError = errno;
    if (!standardInput) {
        std::fclose(stream);
    }
    if (failed) {
        error = name + ": " + ImageErrorText(readError);
        return false;
    }
    if (text.size() > ProfileSizeLimit) {
        error = name + ": larger than 1 MiB, which no profile is";
        return false;
    }
    return true;
}

// Everything given, checked and turned into the window's values before any
// image is touched: the profile first, then the -s options over it.
bool GatherChanges(const SetOptions& options, std::vector<Change>& changes) {
    std::vector<Assignment> fromProfile;
    std::string error;
    if (options.profileGiven) {
        std::string text;
        const std::string name = options.profile == "-" ? "<stdin>" : ShownPath(options.profile);
        if (!ReadProfile(options.profile, name, text, error) ||
            !ParseProfile(text, name, fromProfile, error)) {
            ReportError(error);
            return false;
        }
    }
    std::vector<Assignment> fromOptions;
    for (const std::string& option : options.assignments) {
        Assignment assignment;
        if (!ParseSetOption(option, assignment, error)) {
            ReportError(error);
            return false;
        }
        for (const Assignment& earlier : fromOptions) {
            if (earlier.id == assignment.id) {
                ReportError("-s: " + Echoed(assignment.key) + " is given twice");
                return false;
            }
        }
        fromOptions.push_back(assignment);
    }

    std::vector<Assignment> all = fromProfile;
    all.insert(all.end(), fromOptions.begin(), fromOptions.end());
    for (const Assignment& assignment : all) {
        Change change{assignment.id, {}, assignment.value};
        const std::string refusal = TakeGivenValue(assignment.id, assignment.value, change.value);
        if (!refusal.empty()) {
            ReportError(assignment.where + ": " + Echoed(assignment.key) + " " +
                        ShownValue(assignment.id, assignment.value) + ": " + refusal);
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

// The words for a save that failed.
std::string SaveFailureText(const HeldSave& save) {
    const std::string reason = ImageErrorText(save.error != 0 ? save.error : EIO);
    return save.result == HeldSaveResult::PartlyWritten
               ? "partly written: the image is damaged; write it again (" + reason + ")"
               : "not written: " + reason;
}

// One image: held against other runs while it is read, changed, checked as
// the window's save checks, and written back through the same open file.
SetOutcome SetOne(const std::string& path, const std::vector<Change>& changes,
                  const SetOptions& options, int waitMs) {
    std::uint8_t image[ImageSize];
    std::uint64_t size = 0;
    HeldImage held;
    // A new image whose name another run took meanwhile is rewritten as that
    // run left it, as any existing image.
    for (;;) {
        int error = 0;
        if (!held.Take(path.c_str(), options.create, waitMs, image, size, error)) {
            if (error == EINTR && InterruptionRequested()) {
                return SetOutcome::Interrupted;
            }
            ReportFileError(path, ImageErrorText(error) +
                                      (error == ENOENT ? " (--create makes a new image)" : ""));
            return SetOutcome::NotWritten;
        }
        // A batch over a card folder must not turn a log or a photo into an
        // image.
        if (size != 0 && size != ImageSize && !options.anySize) {
            ReportFileError(path, "not an image: " + Counted(size, "byte"));
            return SetOutcome::NotWritten;
        }
        if (size == 0) {
            // No image yet: the first use starts from the erased memory.
            std::memset(image, 0xFF, ImageSize);
        }

        // What the file held, for telling what the rewrite drops.
        std::uint8_t loaded[ImageSize];
        std::memcpy(loaded, image, ImageSize);
        SettingValues values = ImageDecodeSettings(image);
        std::vector<AskedSetting> asked;
        for (const Change& change : changes) {
            values[change.id] = change.value;
            asked.push_back({change.id, change.given, change.value});
        }
        const std::vector<ServerProblem> problems = PrepareSave(values, image);
        if (!problems.empty()) {
            for (const ServerProblem& problem : problems) {
                ReportFileError(path, "not written: " + ServerProblemText(problem));
            }
            return SetOutcome::NotWritten;
        }
        const HeldSave save = held.Save(image);
        if (save.result == HeldSaveResult::NameTaken) {
            continue;
        }
        if (save.result != HeldSaveResult::Saved) {
            ReportFileError(path, SaveFailureText(save));
            return SetOutcome::NotWritten;
        }
        if (!options.quiet) {
            const std::size_t length =
                size < ImageSize ? static_cast<std::size_t>(size) : ImageSize;
            for (const std::string& warning : RewriteWarnings(loaded, length, image, asked)) {
                ReportFileError(path, "warning: " + warning);
            }
        }
        return SetOutcome::Written;
    }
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
    int error = 0;
    std::error_code ignored;
    return !ImageReadFile(typed.c_str(), scratch, length, error) &&
           (error == ENOENT || typed.find_first_of("*?") != std::string::npos) &&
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
    std::vector<Change> changes;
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
    // The setting names and their values in a few lines; the manual has the rest.
    static const char* const SetFooter =
        "Settings (KEY=VALUE, names in any letter case; see brenvola-image(1)):\n"
        "  Serv0..Serv3  server address, up to 40 characters    Port0..Port3  0 to 65535\n"
        "  Dns           up to 15 characters                     Ilive  1 to 99 (minutes)\n"
        "  Pin           up to 4 characters                      TempoPgm  1 to 999 (seconds)\n"
        "  Apn           up to 30 characters                     User, Senha  up to 15 characters\n"
        "  Pgm           Pulso, Retenção (0, 1)                  Mode  on, off\n"
        "  E1, E2        Evento ao fechar, Evento ao abrir (0, 1)\n"
        "  Band          PGSM, DCS, PCS, EGSM DCS (Outras), GSM850 PCS (Vivo) (0 to 4)";

    auto options = std::make_shared<SetOptions>();
    CLI::App* command = program.add_subcommand(
        "set", "Load each image as the window does, change the given settings and save it.");
    CLI::Option* profile =
        command->add_option("--profile", options->profile,
                            "A JSON object of settings, as show --json --secrets prints it; - "
                            "reads standard input");
    command
        ->add_option("-s,--set", options->assignments,
                     "KEY=VALUE, one setting (after the profile); may be repeated")
        ->allow_extra_args(false);
    command->add_flag("--create", options->create,
                      "Make a missing image as the first use does (readable by its owner only)");
    command->add_flag("--any-size", options->anySize,
                      "Also write a file that is neither empty nor 2048 bytes long, as the window "
                      "does: a short one is extended, a long one keeps its tail");
    command->add_flag("-q,--quiet", options->quiet,
                      "No warning about what the rewrite changed besides the given settings");
    CLI::Option* wait =
        command
            ->add_option("--wait", options->wait,
                         "How long to wait for an image another run holds before leaving it as "
                         "it was (default 10, at most 86400)")
            ->type_name("SECONDS");
    command->add_option("FILE", options->files, FilesHelp());
    command->footer(SetFooter);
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
