#include <QCheckBox>
#include <QString>
#include <cstdint>
#include <string>

#include "app/shell.h"
#include "common/int_conversion.h"
#include "common/text8bit.h"
#include "image/image_file.h"
#include "image/image_layout.h"
#include "window/controls.h"
#include "window/unit_visual.h"

namespace {

// Messages in Windows-1252, like the texts of the image.
const char* const MessageServer1Required = "Servidor 1 \xE9 obrigat\xF3rio\n";
const char* const MessageSaved = "Configura\xE7\xE3o salva com \xEAxito";

std::string Text8bit(const TEdit& field) {
    return ToCp1252(field.text().toStdU16String());
}

// No selection (-1) is stored as 0xFF; the next load turns it into item 0.
std::uint16_t ListByte(const TComboBox& list) {
    return static_cast<std::uint8_t>(list.itemIndex() & 0xFF);
}

// The device keeps the low 16 bits of whatever the field converts to.
std::uint16_t Word(const TEdit& field) {
    return static_cast<std::uint16_t>(StrToInt(field.text().toStdU16String()) & 0xFFFF);
}

std::string IncompleteServerMessage(int serverNumber) {
    return "Servidor " + std::to_string(serverNumber) + " preenchimento incorreto\n";
}

// Every server needs both an address and a port, or neither; server 1 is
// required. Only emptiness is looked at: a blank address counts as given.
std::string ServerProblems(const SettingValues& values) {
    static const SettingId addresses[] = {Serv0, Serv1, Serv2, Serv3};
    static const SettingId ports[] = {Port0, Port1, Port2, Port3};

    std::string problems;
    if (values[Serv0].text.empty() && values[Port0].text.empty())
        problems += MessageServer1Required;
    for (int server = 0; server < 4; ++server) {
        const bool noAddress = values[addresses[server]].text.empty();
        const bool noPort = values[ports[server]].text.empty();
        if (noAddress != noPort)
            problems += IncompleteServerMessage(server + 1);
    }
    return problems;
}

} // namespace

void TFormVisual::ButtonSalvarClick(QObject*) {
    // Read in this order so that, when both numeric fields are bad, the relay
    // time is the one reported.
    SettingValues values;
    values[Band].number = ListByte(*ComboBoxBand);
    values[E1].number = ListByte(*ComboBoxE1);
    values[E2].number = ListByte(*ComboBoxE2);
    values[Pgm].number = ListByte(*ComboBoxPgm);
    values[TempoPgm].number = Word(*EditTempoPgm);
    values[Mode].number = CheckMode->isChecked() ? FlagOn : 0;
    values[Pin].text = Text8bit(*EditPin);
    values[Apn].text = Text8bit(*EditApn);
    values[User].text = Text8bit(*EditUser);
    values[Senha].text = Text8bit(*EditSenha);
    values[Ilive].number = Word(*EditIlive);
    values[Dns].text = Text8bit(*EditDns);
    values[Serv0].text = Text8bit(*EditServ0);
    values[Port0].text = Text8bit(*EditPort0);
    values[Serv1].text = Text8bit(*EditServ1);
    values[Port1].text = Text8bit(*EditPort1);
    values[Serv2].text = Text8bit(*EditServ2);
    values[Port2].text = Text8bit(*EditPort2);
    values[Serv3].text = Text8bit(*EditServ3);
    values[Port3].text = Text8bit(*EditPort3);

    // The device cannot resolve names without a DNS server; the field shows
    // the default before the checks, so it shows it even if the save is
    // refused.
    if (values[Dns].text.empty()) {
        values[Dns].text = DefaultDnsServer;
        EditDns->setText(QString::fromStdU16String(FromCp1252(DefaultDnsServer)));
    }

    const std::string problems = ServerProblems(values);
    if (!problems.empty()) {
        ShowPlainMessage(problems);
        return;
    }

    ImageEncodeSettings(values, ConfigImage);
    // A failed save has shown its own message and asked for the close.
    if (SaveImage())
        ShowPlainMessage(MessageSaved);
}
