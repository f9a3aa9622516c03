// The README's picture of the series window at work: a profile open, the
// automatic mode on, a few folders standing for cards in their states, the
// one waiting for confirmation chosen, the window saved as PNG once the
// writes are done. Run on a display
// (scripts/screenshot-series.sh starts one).
//
//     series_picture OUTPUT.png
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QSettings>
#include <QThread>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "series/series_window.h"

using namespace brenvola;

namespace {

void WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Another customer's card: its server, port and APN at their addresses.
std::vector<unsigned char> OtherCustomersCard() {
    std::vector<unsigned char> image(2048, 0xFF);
    const auto put = [&](unsigned address, const std::string& text) {
        std::copy(text.begin(), text.end(), image.begin() + address);
        image[address + text.size()] = 0;
    };
    put(0, "monitora.outra.net");
    put(164, "7000");
    put(188, "8.8.8.8");
    put(690, "claro.com.br");
    return image;
}

void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: series_picture OUTPUT.png\n");
        return 2;
    }
    QApplication application(argc, argv);
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "brenvola-cartoes";
    std::filesystem::remove_all(root);
    const std::filesystem::path media = root / "media";
    // A window as at its first start: none of the user's remembered choices.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((root / "configuracoes").string()));
    for (const char* card : {"CARTAO-01", "CARTAO-02", "CARTAO-03", "CARTAO-04"}) {
        std::filesystem::create_directories(media / card);
    }
    WriteFile(media / "CARTAO-01" / "BRENVOLA.E2P", std::vector<unsigned char>(2048, 0xFF));
    WriteFile(media / "CARTAO-03" / "BRENVOLA.E2P", OtherCustomersCard());
    WriteFile(media / "CARTAO-04" / "BRENVOLA.E2P", std::vector<unsigned char>(5000, 'x'));
    std::ofstream(root / "cliente-vivo.json") << R"({
  "Serv0": "gprs.monitoramento.com.br",
  "Port0": "9000",
  "Serv1": "reserva.monitoramento.com.br",
  "Port1": "9001",
  "Apn": "zap.vivo.com.br",
  "User": "vivo",
  "Senha": "vivo",
  "Ilive": 15,
  "Pgm": "Retenção",
  "Mode": true
}
)";
    SeriesOptions options;
    options.cards.systemCards = false;
    options.recordPath =
        QString::fromStdString((root / "Documentos/Brenvola/gravacoes.jsonl").string());
    SeriesWindow window(options);
    window.show();
    window.OpenProfile(QString::fromStdString((root / "cliente-vivo.json").string()));
    window.writeInsertedCheck->setChecked(true);
    for (const char* card : {"CARTAO-01", "CARTAO-02", "CARTAO-03", "CARTAO-04"}) {
        window.Cards().AddFolder((media / card).string());
        Settle(300);
    }
    Settle(2500);
    // The card held for confirmation chosen: its differences under the table.
    window.cardTable->selectRow(window.RowOf((media / "CARTAO-03").string()));
    Settle(300);
    const bool saved = window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG");
    std::filesystem::remove_all(root);
    return saved ? 0 : 1;
}
