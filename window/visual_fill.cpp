#include <QCheckBox>
#include <QString>
#include <QTimer>

#include "image/image_file.h"
#include "image/image_layout.h"
#include "image/setting_shown.h"
#include "window/controls.h"
#include "window/unit_visual.h"
#include "window/visual_relay_time.h"
#include "window/visual_setting_order.h"

namespace brenvola {

namespace {

// A field shows a text or a number, a list selects a position, the check box
// is ticked or not.
void ShowSetting(QWidget* control, SettingId id, const SettingValue& value) {
    if (auto* field = dynamic_cast<TEdit*>(control)) {
        field->setText(QString::fromStdString(ShownSetting(id, value)));
    } else if (auto* list = dynamic_cast<TComboBox*>(control)) {
        list->setItemIndex(value.number);
    } else if (auto* box = dynamic_cast<QCheckBox*>(control)) {
        box->setChecked(value.on);
    }
}

} // namespace

void TFormVisual::FormCreate(QObject*) {
    // A failed load has already shown its message and asked for the close:
    // the window stays empty and is never shown.
    if (!LoadImage()) {
        return;
    }

    // Unterminated texts and out-of-range numbers come back as their
    // defaults; the image itself is left as read until the next save.
    const SettingValues values = ImageDecodeSettings(ConfigImage);

    // Selecting from code raises no change event and setting texts is no
    // focus change, so none of the entry rules runs while filling.
    for (const SettingId id : WindowFillOrder()) {
        ShowSetting(settingControl(id), id, values[id]);
    }
    ApplyRelayTimeVisibility(*this, values[SettingId::Pgm].number);

    // The watch starts only once every control holds its value.
    TimerRemove->start();
}

} // namespace brenvola
