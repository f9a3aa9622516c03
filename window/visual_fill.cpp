#include <QCheckBox>
#include <QString>
#include <QTimer>

#include "common/text8bit.h"
#include "image/image_file.h"
#include "image/image_layout.h"
#include "window/controls.h"
#include "window/unit_visual.h"
#include "window/visual_relay_time.h"

namespace brenvola {

namespace {

QString ShownText(const SettingValue& value) {
    return QString::fromStdU16String(FromCp1252(value.text));
}

// Numbers are shown as plain unsigned decimal: no sign, no leading zeros.
QString ShownNumber(const SettingValue& value) {
    return QString::number(static_cast<unsigned>(value.number));
}

} // namespace

void TFormVisual::FormCreate(QObject*) {
    // A failed load has already shown its message and asked for the close:
    // the window stays empty and is never shown.
    if (!LoadImage())
        return;

    // Unterminated texts and out-of-range numbers come back as their
    // defaults; the image itself is left as read until the next save.
    using S = SettingId;
    const SettingValues values = ImageDecodeSettings(ConfigImage);

    // Selecting from code raises no change event and setting texts is no
    // focus change, so none of the entry rules runs while filling.
    ComboBoxBand->setItemIndex(values[S::Band].number);
    CheckMode->setChecked(values[S::Mode].on);
    ComboBoxPgm->setItemIndex(values[S::Pgm].number);
    ApplyRelayTimeVisibility(*this, values[S::Pgm].number);
    ComboBoxE1->setItemIndex(values[S::E1].number);
    ComboBoxE2->setItemIndex(values[S::E2].number);
    EditTempoPgm->setText(ShownNumber(values[S::TempoPgm]));
    EditPin->setText(ShownText(values[S::Pin]));
    EditApn->setText(ShownText(values[S::Apn]));
    EditUser->setText(ShownText(values[S::User]));
    EditSenha->setText(ShownText(values[S::Senha]));
    EditIlive->setText(ShownNumber(values[S::Ilive]));
    EditDns->setText(ShownText(values[S::Dns]));
    EditServ0->setText(ShownText(values[S::Serv0]));
    EditPort0->setText(ShownText(values[S::Port0]));
    EditServ1->setText(ShownText(values[S::Serv1]));
    EditPort1->setText(ShownText(values[S::Port1]));
    EditServ2->setText(ShownText(values[S::Serv2]));
    EditPort2->setText(ShownText(values[S::Port2]));
    EditServ3->setText(ShownText(values[S::Serv3]));
    EditPort3->setText(ShownText(values[S::Port3]));

    // The watch starts only once every control holds its value.
    TimerRemove->start();
}

} // namespace brenvola
