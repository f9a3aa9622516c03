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

} // namespace

void TFormVisual::ButtonSalvarClick(QObject*) {
    // Read in this order so that, when both numeric fields are bad, the relay
    // time is the one reported.
    using S = SettingId;
    SettingValues values;
    values[S::Band].number = ComboBoxBand->itemIndex();
    values[S::E1].number = ComboBoxE1->itemIndex();
    values[S::E2].number = ComboBoxE2->itemIndex();
    values[S::Pgm].number = ComboBoxPgm->itemIndex();
    values[S::TempoPgm].number = Number(*EditTempoPgm);
    values[S::Mode].on = CheckMode->isChecked();
    values[S::Pin].text = Text8bit(*EditPin);
    values[S::Apn].text = Text8bit(*EditApn);
    values[S::User].text = Text8bit(*EditUser);
    values[S::Senha].text = Text8bit(*EditSenha);
    values[S::Ilive].number = Number(*EditIlive);
    values[S::Dns].text = Text8bit(*EditDns);
    values[S::Serv0].text = Text8bit(*EditServ0);
    values[S::Port0].text = Text8bit(*EditPort0);
    values[S::Serv1].text = Text8bit(*EditServ1);
    values[S::Port1].text = Text8bit(*EditPort1);
    values[S::Serv2].text = Text8bit(*EditServ2);
    values[S::Port2].text = Text8bit(*EditPort2);
    values[S::Serv3].text = Text8bit(*EditServ3);
    values[S::Port3].text = Text8bit(*EditPort3);

    // The field shows the default DNS server before the checks, so it shows
    // it even if the save is refused.
    const bool noDns = values[S::Dns].text.empty();
    const std::vector<ServerProblem> problems = PrepareSave(values, ConfigImage);
    if (noDns)
        EditDns->setText(QString::fromStdU16String(FromCp1252(values[S::Dns].text)));
    if (!problems.empty()) {
        ShowPlainMessage(ServerProblemMessages(problems));
        return;
    }

    // A failed save has shown its own message and asked for the close.
    if (SaveImage())
        ShowPlainMessage(MessageSaved);
}

} // namespace brenvola
