// show: every setting as the window shows it after loading the image.

#include "cli/commands.h"
#include "cli/file_arguments.h"
#include "cli/image_view.h"
#include "cli/json_text.h"
#include "cli/option_rows.h"
#include "cli/setting_names.h"
#include "cli/shown_argument.h"
#include "cli/table.h"
#include "cli/terminal_text.h"
#include "common/program_arguments.h"
#include "common/utf8.h"
#include "profile/profile_form.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

namespace brenvola {

namespace {

void PrintTable(const SettingValues& values, const std::vector<ReplacedSetting>& replaced,
                bool secrets) {
    Table table({"Setting", "Window", "Value"});
    for (const SettingField& field : WindowFields) {
        const SettingId id = field.id;
        std::string shown = InTable(ShownSetting(id, values[id]));
        if (IsSecret(id) && !secrets && !shown.empty()) {
            shown = HiddenValue;
        }
        for (const ReplacedSetting& r : replaced) {
            if (r.id == id && !r.erased) {
                shown += "  (replaced, see below)";
            }
        }
        table.Add({LayoutOf(id).name, field.caption, shown});
    }
    WriteText(stdout, table.Text());

    std::string erased;
    std::string notes;
    for (const ReplacedSetting& r : replaced) {
        if (r.erased) {
            erased += std::string(erased.empty() ? "" : ", ") + LayoutOf(r.id).name;
        } else {
            notes += std::string("  ") + LayoutOf(r.id).name + ": " +
                     DescribeReplacement(r, secrets) + "\n";
        }
    }
    if (!notes.empty()) {
        WriteText(stdout, "\nReplaced by the load's defaults:\n" + notes);
    }
    if (!erased.empty()) {
        WriteText(stdout,
                  "\nErased (every byte 0xFF), shown with the load's defaults: " + erased + "\n");
    }
}

} // namespace

ExitStatus RunShow(const ShowOptions& options) {
    // A table under each name when several files were read.
    const bool several = options.files.size() > 1;
    ExitStatus status = ExitStatus::Ok;
    bool first = true;
    for (const std::string& path : options.files) {
        ViewedImage image;
        if (!ReadForViewing(path, image)) {
            status = ExitStatus::Failure;
            continue;
        }
        const SettingValues values = ImageDecodeSettings(image.bytes);
        const std::vector<ReplacedSetting> replaced = ImageReplacedSettings(image.bytes);
        if (options.json) {
            nlohmann::ordered_json object = nlohmann::ordered_json::object();
            if (options.jsonLines) {
                // A name that is not UTF-8 as messages show it, byte by byte.
                object["file"] = Utf8ValidLength(path) == path.size() ? path : PrintablePath(path);
            }
            object.update(ProfileObject(values, options.secrets));
            const std::string text = JsonWithEscapedControls(object.dump(
                options.jsonLines ? -1 : 2, ' ', false, nlohmann::json::error_handler_t::replace));
            WriteText(stdout, text + "\n");
            // Standard output stays JSON; what was replaced goes beside it.
            for (const ReplacedSetting& r : replaced) {
                if (r.erased) {
                    continue; // the blank state of the device, not a value replaced
                }
                ReportError(ShownPath(image.path) + ": " + LayoutOf(r.id).name + ": " +
                            DescribeReplacement(r, options.secrets));
            }
        } else {
            if (several) {
                WriteText(stdout,
                          std::string(first ? "" : "\n") + "==> " + PrintablePath(path) + " <==\n");
            }
            PrintTable(values, replaced, options.secrets);
        }
        first = false;
    }
    return FinishOutput(status);
}

Command AddShowCommand(CLI::App& program) {
    auto options = std::make_shared<ShowOptions>();
    CLI::App* command =
        program.add_subcommand("show", "Every setting as the window shows it after loading FILE.");
    AddRowOption(*command, "--json", options->json);
    AddRowOption(*command, "--secrets", options->secrets);
    command->add_option("FILE", options->files, FilesHelp());
    return {command, [options] {
                // One profile for one plain FILE; JSON Lines for several, or
                // for a pattern whatever it matches, so that a script's
                // output does not change with the number of cards.
                options->jsonLines =
                    options->files.size() > 1 ||
                    std::any_of(options->files.begin(), options->files.end(),
                                [](const std::string& file) {
                                    return file.find_first_of("*?") != std::string::npos;
                                });
                // A pattern that matches no file is a file that cannot be read.
                return RunOnFiles(options->files, ExitStatus::Failure, false,
                                  [options] { return RunShow(*options); });
            }};
}

} // namespace brenvola
