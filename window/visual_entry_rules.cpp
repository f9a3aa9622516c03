#include <QString>

#include "common/int_conversion.h"
#include "window/controls.h"
#include "window/unit_visual.h"
#include "window/visual_relay_time.h"

namespace {

// The device takes port numbers up to 65535. Only a larger value is
// rewritten: an empty field stays empty and any other text (leading zeros
// included) stays as typed. A text that is not a number, which can only get
// here by pasting, throws and is left in the field.
void CapPort(TEdit& field) {
    const QString text = field.text();
    if (text.isEmpty())
        return;
    if (StrToInt(text.toStdU16String()) > 65535)
        field.setText(QStringLiteral("65535"));
}

// The keep-alive interval and the relay time must never reach the device as
// zero, so an empty or zero field falls back to its default.
void DefaultWhenEmptyOrZero(TEdit& field, const QString& fallback) {
    const QString text = field.text();
    if (text.isEmpty()) {
        field.setText(fallback);
        return;
    }
    if (StrToInt(text.toStdU16String()) == 0)
        field.setText(fallback);
}

} // namespace

void TFormVisual::EditPort0Exit(QObject*) {
    CapPort(*EditPort0);
}
void TFormVisual::EditPort1Exit(QObject*) {
    CapPort(*EditPort1);
}
void TFormVisual::EditPort2Exit(QObject*) {
    CapPort(*EditPort2);
}
void TFormVisual::EditPort3Exit(QObject*) {
    CapPort(*EditPort3);
}

void TFormVisual::EditIliveExit(QObject*) {
    DefaultWhenEmptyOrZero(*EditIlive, QStringLiteral("10"));
}

void TFormVisual::EditTempoPgmExit(QObject*) {
    DefaultWhenEmptyOrZero(*EditTempoPgm, QStringLiteral("1"));
}

void TFormVisual::ComboBoxPgmChange(QObject*) {
    ApplyRelayTimeVisibility(*this, ComboBoxPgm->itemIndex());
}

// Only what a dotted IPv4 address is made of gets through, plus backspace to
// correct it; pasted text is not filtered here.
void TFormVisual::EditDnsKeyPress(QObject*, char16_t& Key) {
    const bool backspace = Key == 8;
    const bool fullStop = Key == u'.';
    const bool digit = Key >= u'0' && Key <= u'9';
    if (!backspace && !fullStop && !digit)
        Key = 0;
}
