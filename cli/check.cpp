// check: what a load would hide, what the window's save would refuse or
// change, and what the device may reject.

#include "cli/commands.h"
#include "cli/file_arguments.h"
#include "cli/image_view.h"
#include "cli/setting_names.h"
#include "cli/terminal_text.h"
#include "common/errors.h"
#include "common/int_conversion.h"
#include "common/program_arguments.h"
#include "common/text8bit.h"
#include "common/text8bit_utf8.h"
#include "common/utf8.h"
#include "image/server_checks.h"
#include "image/setting_rules.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace brenvola {

namespace {

// Prints the findings of one file as they come, each behind the file's path. Only Problem sets the
// flag that RunCheck turns into the status Found; a Warning leaves the exit status alone.
class FileReport {
public:
    explicit FileReport(const std::string& path) : prefix_(PrintablePath(path) + ": ") {}
    void Problem(const std::string& text) {
        WriteText(stdout, prefix_ + text + "\n");
        problems_ = true;
    }
    void Warning(const std::string& text) {
        WriteText(stdout, prefix_ + "warning: " + text + "\n");
    }
    bool HasProblems() const { return problems_; }

private:
    std::string prefix_;
    bool problems_ = false;
};

// What a load puts in place of a replaced setting. A secret's replacement is
// its default, which gives nothing away.
std::string LoadedText(SettingId id, const SettingValues& loaded) {
    const SettingLayout& row = LayoutOf(id);
    const std::string shown =
        IsSecret(id) ? Utf8FromImageText(row.defaultText) : ShownSetting(id, loaded[id]);
    // An empty text would print as a bare pair of quotes, so it is put into words.
    if (shown.empty() && row.encoding == SettingEncoding::Text) {
        return "the empty text";
    }
    return "\"" + Echoed(shown) + "\"";
}

// loaded: the settings as a load gives them, defaults in place.
void CheckLoad(const ViewedImage& image, const SettingValues& loaded, FileReport& report) {
    if (image.length < ImageSize) {
        report.Problem("short file: " + std::to_string(image.length) + " of " +
                       std::to_string(ImageSize) +
                       " bytes; a load reads 0x00 after its end and extends the file");
    }
    for (const ReplacedSetting& r : ImageReplacedSettings(image.bytes)) {
        if (r.erased) {
            continue; // the device's blank state: the first use writes exactly that
        }
        report.Problem(std::string(LayoutOf(r.id).name) + ": " + DescribeReplacement(r, false) +
                       "; a load gives " + LoadedText(r.id, loaded));
    }
}

// Reports at most one finding per port. The text goes through PortAfterExit, the rule for leaving
// the field, and the outcome tells the cases apart: a changed text was above the ceiling, an
// unchanged one is searched for non-digits, and an EConvertError means it is no number. With the
// ceiling at 65535, "70000" comes back changed and is a problem, while "8080" comes back as it was
// and passes.
void CheckPort(SettingId id, const std::string& port, FileReport& report) {
    if (port.empty()) {
        return;
    }
    const std::string name = LayoutOf(id).name;
    const std::string shown = "\"" + Echoed(Utf8FromImageText(port)) + "\"";
    try {
        if (PortAfterExit(FromCp1252(port)) != FromCp1252(port)) {
            const std::string ceiling = std::to_string(PortCeiling);
            report.Problem(name + ": port " + shown + " is above " + ceiling +
                           "; leaving the field makes it " + ceiling);
        } else if (port.find_first_not_of("0123456789") != std::string::npos) {
            report.Warning(name + ": port " + shown +
                           " is not plain digits; the window keeps it, the device may not read it");
        }
    } catch (const EConvertError&) {
        report.Problem(name + ": port " + shown +
                       " is not a number; leaving the field raises a conversion error");
    }
}

// A control character in a text (a carriage return from a text file) is
// invisible in the window and may end the device's reading early.
void CheckControlCharacters(const SettingValues& values, FileReport& report) {
    for (const SettingField& field : WindowFields) {
        const SettingId id = field.id;
        if (LayoutOf(id).encoding != SettingEncoding::Text || IsPort(id)) {
            continue; // a port with one is no number, reported as such
        }
        // Only the first control character of a setting is reported, so one text adds one line at
        // most here.
        if (const std::optional<CharacterAt> control =
                FirstControlCharacter(Utf8FromImageText(values[id].text))) {
            report.Problem(std::string(LayoutOf(id).name) + ": the control character " +
                           CodePointName(control->character) + " at position " +
                           std::to_string(control->position) + "; the device may misread it");
        }
    }
}

// Works on the decoded settings, so a setting that the load replaces is judged here by its default
// and not by the bytes on the file.
void CheckSave(const SettingValues& values, FileReport& report) {
    for (const ServerProblem& problem : ServerProblemList(values)) {
        report.Problem("the save refuses: " + ServerProblemText(problem));
    }
    for (const SettingId id :
         {SettingId::Port0, SettingId::Port1, SettingId::Port2, SettingId::Port3}) {
        CheckPort(id, values[id].text, report);
    }
    const std::string& dns = values[SettingId::Dns].text;
    // The defaults go into a copy because the checks need the values as loaded. A Dns that differs
    // in the copy is one the save would supply itself; only an unchanged Dns is tested for its
    // IPv4 form.
    SettingValues saved = values;
    FillSaveDefaults(saved);
    if (saved[SettingId::Dns].text != dns) {
        report.Problem("Dns: empty; a save stores the default DNS server " +
                       saved[SettingId::Dns].text);
    } else if (!IsDottedIpv4(dns)) {
        report.Warning("Dns: \"" + Echoed(Utf8FromImageText(dns)) +
                       "\" is not a dotted IPv4 address");
    }
    CheckControlCharacters(values, report);
}

// Joins neighbouring bytes that are not 0xFF into one warning. If a range runs from 100 to 110 and
// only 103, 104 and 105 are written, address stops at 103, the inner loop carries it to 106, and
// the warning names bytes 103 to 105. Both loops count last as part of the range.
void CheckFreeBytes(const ViewedImage& image, FileReport& report) {
    for (const ImageByteRange& range : ImageFreeRanges()) {
        // After a short file's end there is nothing on the file to warn about.
        const unsigned last = std::min<unsigned>(range.last, image.length - 1);
        unsigned address = range.first;
        // A file that ends before the range begins gives no warning: 100 bytes on the file make
        // last 99, and a range starting at 200 never enters the loop.
        while (address <= last) {
            if (image.bytes[address] == 0xFF) {
                ++address;
                continue;
            }
            const unsigned first = address;
            while (address <= last && image.bytes[address] != 0xFF) {
                ++address;
            }
            report.Warning("bytes " + std::to_string(first) + " to " + std::to_string(address - 1) +
                           " belong to no setting and are not 0xFF; a save erases them");
        }
    }
}

} // namespace

// Checks the files in turn and keeps the worst status. An unreadable file counts as Failure and is
// skipped, but the files after it are still checked. Problems found later cannot lower that
// status, since Worse of Failure and Found is Failure.
ExitStatus RunCheck(const CheckOptions& options) {
    ExitStatus status = ExitStatus::Ok;
    for (const std::string& path : options.files) {
        ViewedImage image;
        if (!ReadForViewing(path, image)) {
            status = Worse(status, ExitStatus::Failure);
            continue;
        }
        FileReport report(path);
        const SettingValues loaded = ImageDecodeSettings(image.bytes);
        CheckLoad(image, loaded, report);
        CheckSave(loaded, report);
        CheckFreeBytes(image, report);
        if (report.HasProblems()) {
            status = Worse(status, ExitStatus::Found);
        }
    }
    // The flush comes after the last report, so a failed write to standard output turns even Ok
    // into Failure.
    return FinishOutput(status);
}

// CLI11 keeps a reference to options->files and fills it during parsing, after this function has
// returned. The shared pointer captured by run keeps the options alive until then, so the Command
// must be held until the line is parsed.
Command AddCheckCommand(CLI::App& program) {
    auto options = std::make_shared<CheckOptions>();
    CLI::App* command = program.add_subcommand(
        "check", "What a load would replace, what a save would refuse or change, and what the "
                 "device may reject.");
    command->add_option("FILE", options->files, FilesHelp());
    return {command, [options] {
                // RunOnFiles rewrites options->files in place before it calls the inner lambda, so
                // RunCheck sees the expanded list.
                return RunOnFiles(options->files, ExitStatus::Failure, false,
                                  [options] { return RunCheck(*options); });
            }};
}

} // namespace brenvola
