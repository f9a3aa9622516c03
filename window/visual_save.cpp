#include <QCheckBox>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "common/int_conversion.h"
#include "common/text8bit.h"
#include "image/image_file.h"
#include "image/image_layout.h"
#include "image/setting_rules.h"
#include "shell/shell.h"
#include "window/controls.h"
#include "window/unit_visual.h"
#include "window/visual_setting_order.h"

namespace brenvola {

namespace {

const char* const MessageSaved = "Configuração salva com êxito";

std::string Text8bit(const TEdit& field) {
    return ToCp1252(field.text().toStdU16String());
}

// The whole integer; the image keeps its low 16 bits.
std::int32_t Number(const TEdit& field) {
    return StrToInt(field.text().toStdU16String());
}

// What a control holds, as the setting's encoding takes it. A field that
// must hold a number and does not raises the conversion error.
SettingValue TakenSetting(QWidget* control, SettingId id) {
    SettingValue value;
    if (auto* field = dynamic_cast<TEdit*>(control)) {
        if (LayoutOf(id).encoding == SettingEncoding::Text) {
            value.text = Text8bit(*field);
        } else {
            value.number = Number(*field);
        }
    } else if (auto* list = dynamic_cast<TComboBox*>(control)) {
        value.number = list->itemIndex();
    } else if (auto* box = dynamic_cast<QCheckBox*>(control)) {
        value.on = box->isChecked();
    }
    return value;
}

} // namespace

void TFormVisual::ButtonSalvarClick(QObject*) {
    using S = SettingId;
    SettingValues values;
    for (const SettingId id : WindowFillOrder()) {
        values[id] = TakenSetting(settingControl(id), id);
    }

    // The field shows the default DNS server before the checks, so it shows
    // it even if the save is refused.
    const bool noDns = values[S::Dns].text.empty();
    const std::vector<ServerProblem> problems = PrepareSave(values, ConfigImage);
    if (noDns) {
        EditDns->setText(QString::fromStdU16String(FromCp1252(values[S::Dns].text)));
    }
    if (!problems.empty()) {
        ShowPlainMessage(ServerProblemMessages(problems));
        return;
    }

    // A failed save has shown its own message and asked for the close.
    if (SaveImage()) {
        ShowPlainMessage(MessageSaved);
    }
}

} // namespace brenvola
