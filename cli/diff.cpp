// diff: the settings in which two images differ, as the window shows them.

#include "cli/commands.h"
#include "cli/file_arguments.h"
#include "cli/image_view.h"
#include "cli/setting_names.h"
#include "cli/table.h"
#include "cli/text_forms.h"
#include "common/program_arguments.h"

#include <cstdio>

ExitStatus RunDiff(const DiffOptions& options) {
    ViewedImage a;
    ViewedImage b;
    const bool readA = ReadForViewing(options.fileA, a);
    const bool readB = ReadForViewing(options.fileB, b);
    if (!readA || !readB) {
        return ExitFailure;
    }
    const SettingValues valuesA = ImageDecodeSettings(a.bytes);
    const SettingValues valuesB = ImageDecodeSettings(b.bytes);

    Table table({"Setting", PrintablePath(options.fileA), PrintablePath(options.fileB)});
    bool differ = false;
    for (const SettingField& field : WindowFields) {
        const SettingId id = field.id;
        std::string shownA = ShownSetting(id, valuesA[id]);
        std::string shownB = ShownSetting(id, valuesB[id]);
        if (shownA == shownB && valuesA[id].text == valuesB[id].text) {
            continue;
        }
        differ = true;
        if (IsSecret(id) && !options.secrets) {
            shownA = shownA.empty() ? "" : HiddenValue;
            shownB = shownB.empty() ? "" : HiddenValue;
            if (shownA == shownB) {
                shownB += " (differs)";
            }
        }
        table.Add({LayoutOf(id).name, InTable(shownA), InTable(shownB)});
    }
    if (differ) {
        WriteText(stdout, table.Text());
    }
    return FinishOutput(differ ? ExitFound : ExitOk);
}
