// diff: the settings in which two images differ, as the window shows them.

#include "cli/commands.h"
#include "cli/file_arguments.h"
#include "cli/image_view.h"
#include "cli/option_rows.h"
#include "cli/setting_names.h"
#include "cli/shown_argument.h"
#include "cli/table.h"
#include "cli/terminal_text.h"
#include "common/program_arguments.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

namespace brenvola {

namespace {

// diff takes one image per FILE: a pattern must match exactly one.
bool ExpandToOne(std::string& file) {
    bool unmatched = false;
    const std::vector<std::string> files = ExpandFileArguments({file}, false, unmatched);
    if (files.size() > 1) {
        ReportError(ShownPath(file) + ": matches " + std::to_string(files.size()) +
                    " files, not one");
        return false;
    }
    // With no match the argument stays as typed, and the false result stops the command before the
    // file is used.
    if (!files.empty()) {
        file = files.front();
    }
    return !unmatched;
}

} // namespace

ExitStatus RunDiff(const DiffOptions& options) {
    ViewedImage a;
    ViewedImage b;
    // Both files are read before either result is tested, so a failure on the first does not keep
    // the second from being tried.
    const bool readA = ReadForViewing(options.fileA, a);
    const bool readB = ReadForViewing(options.fileB, b);
    if (!readA || !readB) {
        return ExitStatus::Failure;
    }
    const SettingValues valuesA = ImageDecodeSettings(a.bytes);
    const SettingValues valuesB = ImageDecodeSettings(b.bytes);

    Table table({"Setting", PrintablePath(options.fileA), PrintablePath(options.fileB)});
    bool differ = false;
    for (const SettingField& field : WindowFields) {
        const SettingId id = field.id;
        std::string shownA = ShownSetting(id, valuesA[id]);
        std::string shownB = ShownSetting(id, valuesB[id]);
        // Settings are equal only if both the shown form and the stored text agree. A difference
        // in the text alone is still listed, even when both sides print alike.
        if (shownA == shownB && valuesA[id].text == valuesB[id].text) {
            continue;
        }
        differ = true;
        if (IsSecret(id) && !options.secrets) {
            // The masking comes after the comparison, which needs the real values. Two different
            // non-empty secrets both become HiddenValue, so the second is marked as differing; an
            // empty one beside a set one stays blank and needs no mark.
            shownA = shownA.empty() ? "" : HiddenValue;
            shownB = shownB.empty() ? "" : HiddenValue;
            if (shownA == shownB) {
                shownB += " (differs)";
            }
        }
        table.Add({LayoutOf(id).name, InTable(shownA), InTable(shownB)});
    }
    // Images that agree print nothing, not even the headings.
    if (differ) {
        WriteText(stdout, table.Text());
    }
    return FinishOutput(differ ? ExitStatus::Found : ExitStatus::Ok);
}

Command AddDiffCommand(CLI::App& program) {
    auto options = std::make_shared<DiffOptions>();
    CLI::App* command =
        program.add_subcommand("diff", "The settings in which two images differ, side by side.");
    AddRowOption(*command, "--secrets", options->secrets);
    command->add_option("FILE_A", options->fileA, "The first image")->required();
    command->add_option("FILE_B", options->fileB, "The second image")->required();
    return {command, [options] {
                const bool expandedA = ExpandToOne(options->fileA);
                const bool expandedB = ExpandToOne(options->fileB);
                return expandedA && expandedB ? RunDiff(*options) : ExitStatus::Failure;
            }};
}

} // namespace brenvola
