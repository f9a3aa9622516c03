#include <QString>

#include "image/setting_rules.h"
#include "window/controls.h"
#include "window/unit_visual.h"
#include "window/visual_relay_time.h"

namespace brenvola {

namespace {

// The rules live in the image layer, shared with brenvola-image. A field is
// rewritten only when its rule changes the text, so that an unchanged field
// keeps its cursor and undo history. A text the integer conversion refuses
// throws from here and stays in the field.
void ApplyExitRule(TEdit& field, std::u16string (*rule)(std::u16string_view)) {
    const std::u16string text = field.text().toStdU16String();
    const std::u16string kept = rule(text);
    if (kept != text)
        field.setText(QString::fromStdU16String(kept));
}

} // namespace

void TFormVisual::EditPort0Exit(QObject*) {
    ApplyExitRule(*EditPort0, PortAfterExit);
}
void TFormVisual::EditPort1Exit(QObject*) {
    ApplyExitRule(*EditPort1, PortAfterExit);
}
void TFormVisual::EditPort2Exit(QObject*) {
    ApplyExitRule(*EditPort2, PortAfterExit);
}
void TFormVisual::EditPort3Exit(QObject*) {
    ApplyExitRule(*EditPort3, PortAfterExit);
}

void TFormVisual::EditIliveExit(QObject*) {
    ApplyExitRule(*EditIlive, KeepAliveAfterExit);
}

void TFormVisual::EditTempoPgmExit(QObject*) {
    ApplyExitRule(*EditTempoPgm, RelayTimeAfterExit);
}

void TFormVisual::ComboBoxPgmChange(QObject*) {
    ApplyRelayTimeVisibility(*this, ComboBoxPgm->itemIndex());
}

void TFormVisual::EditDnsKeyPress(QObject*, char16_t& Key) {
    if (!DnsKeyAccepted(Key))
        Key = 0;
}

} // namespace brenvola
