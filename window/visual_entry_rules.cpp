#include <QString>

#include "image/setting_rules.h"
#include "window/controls.h"
#include "window/unit_visual.h"
#include "window/visual_relay_time.h"

namespace brenvola {

namespace {

// The image layer decides which rule a setting's field gets (TextAfterExit),
// for the window and brenvola-image alike. A field is rewritten only when
// its rule changes the text, so that an unchanged field keeps its cursor and
// undo history. A text the integer conversion refuses throws from here and
// stays in the field.
void ApplyExitRule(TEdit& field, SettingId id) {
    const std::u16string text = field.text().toStdU16String();
    const std::u16string kept = TextAfterExit(id, text);
    if (kept != text) {
        field.setText(QString::fromStdU16String(kept));
    }
}

} // namespace

void TFormVisual::EditPort0Exit(QObject*) {
    ApplyExitRule(*EditPort0, SettingId::Port0);
}
void TFormVisual::EditPort1Exit(QObject*) {
    ApplyExitRule(*EditPort1, SettingId::Port1);
}
void TFormVisual::EditPort2Exit(QObject*) {
    ApplyExitRule(*EditPort2, SettingId::Port2);
}
void TFormVisual::EditPort3Exit(QObject*) {
    ApplyExitRule(*EditPort3, SettingId::Port3);
}

void TFormVisual::EditIliveExit(QObject*) {
    ApplyExitRule(*EditIlive, SettingId::Ilive);
}

void TFormVisual::EditTempoPgmExit(QObject*) {
    ApplyExitRule(*EditTempoPgm, SettingId::TempoPgm);
}

void TFormVisual::ComboBoxPgmChange(QObject*) {
    ApplyRelayTimeVisibility(*this, ComboBoxPgm->itemIndex());
}

void TFormVisual::EditDnsKeyPress(QObject*, char16_t& Key) {
    if (!DnsKeyAccepted(Key)) {
        Key = 0;
    }
}

} // namespace brenvola
