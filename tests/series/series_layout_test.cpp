// The window as it opens on a 1366x768 laptop (the test's offscreen screen):
// a dozen cards and the whole profile seen at once, the chosen card's
// details in full under the table, nothing moving when a line appears.
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QtTest/QTest>

#include "image_bytes.h"
#include "series_fixture.h"

using namespace brenvola;

namespace {

// Every setting a profile may hold: the window lists twenty.
const char* const WholeProfile = R"json({
  "Serv0": "gprs.monitoramento.com.br",
  "Port0": "9000",
  "Serv1": "reserva.monitoramento.com.br",
  "Port1": "9001",
  "Serv2": "terceiro.monitoramento.com.br",
  "Port2": "9002",
  "Serv3": "quarto.monitoramento.com.br",
  "Port3": "9003",
  "Dns": "8.8.8.8",
  "Ilive": 15,
  "Band": "GSM850 PCS (Vivo)",
  "Pin": "4321",
  "Apn": "zap.vivo.com.br",
  "User": "vivo",
  "Senha": "vivo",
  "Mode": true,
  "Pgm": "Retenção",
  "TempoPgm": 30,
  "E1": "Evento ao abrir",
  "E2": "Evento ao abrir"
})json";

// A window's title bar on the desktop, which the offscreen screen does not
// draw; and the task bar's height, taken from the screen.
constexpr int TitleBar = 32;
constexpr int TaskBar = 40;

// Whether a cell shows its text whole: not cut, inside the view.
bool ShownWhole(QTableView* table, int row, int column) {
    const QModelIndex index = table->model()->index(row, column);
    const QRect cell = table->visualRect(index);
    const int textWidth =
        table->fontMetrics().horizontalAdvance(index.data(Qt::DisplayRole).toString());
    return cell.top() >= 0 && cell.bottom() < table->viewport()->height() && cell.left() >= 0 &&
           cell.right() < table->viewport()->width() && textWidth + 6 <= cell.width();
}

// Where every control of the window lies, by name.
std::map<QString, QRect> Places(QWidget& window) {
    std::map<QString, QRect> places;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->objectName().isEmpty() && widget->isVisible()) {
            places[widget->objectName()] =
                QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        }
    }
    return places;
}

class SeriesLayout : public SeriesTest {};

} // namespace

TEST_F(SeriesLayout, ADozenCardsAndTheWholeProfileAreSeenAtOnceOnALaptopScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(screen.size(), QSize(1366, 768)) << "the test's offscreen screen";
    Open();
    ChooseProfile(WriteProfile("completo.json", WholeProfile));
    ASSERT_TRUE(window().HasProfile()) << window().profileProblem->text().toStdString();
    ASSERT_EQ(window().profileRows->rowCount(), 20);
    std::vector<std::string> cards;
    for (int i = 1; i <= 12; ++i) {
        cards.push_back(MakeCard("cartao-" + std::to_string(i), ErasedImage()));
        AddCard(cards.back());
    }
    for (const std::string& card : cards) {
        ASSERT_TRUE(WaitUntilRead(card));
    }
    QCoreApplication::processEvents();

    const QSize size = window().frameGeometry().size();
    EXPECT_LE(size.width(), screen.width());
    EXPECT_LE(size.height() + TitleBar, screen.height() - TaskBar)
        << "the window is " << size.height() << " high";
    for (int row = 0; row < 20; ++row) {
        EXPECT_TRUE(ShownWhole(window().profileSettings, row, 0) &&
                    ShownWhole(window().profileSettings, row, 1))
            << "the profile's "
            << window().profileRows->index(row, 0).data().toString().toStdString()
            << " is not seen whole";
    }
    EXPECT_EQ(window().profileSettings->verticalScrollBar()->maximum(), 0);
    for (const std::string& card : cards) {
        const int row = window().RowOf(card);
        EXPECT_TRUE(ShownWhole(window().cardTable, row, SeriesWindow::StateColumn))
            << card << "'s row is not seen";
    }
}

TEST_F(SeriesLayout, TheChosenCardsDetailsAreShownInFullUnderTheTable) {
    Open();
    ChooseProfile(WriteProfile("perfil.json", R"({"Serv0": "gprs.cliente.com.br", "Port0": "9000",
        "Apn": "zap.vivo.com.br", "Dns": "8.8.8.8"})"));
    ImageBytes image = ErasedImage();
    PutText(image, Address::Serv0, "outro.cliente.com.br");
    PutText(image, Address::Port0, "7000");
    PutText(image, Address::Apn, "claro.com.br");
    PutText(image, Address::Dns, "1.1.1.1");
    const std::string other = MakeCard("outro", image);
    const std::string broken = MakeCard("quebrado", ImageBytes(1120, 'x'));
    AddCard(other);
    AddCard(broken);
    ASSERT_TRUE(WaitUntilRead(other));
    ASSERT_TRUE(WaitUntilRead(broken));
    EXPECT_TRUE(window().cardDetails->toPlainText().isEmpty());

    SelectRow(other);
    const QString shown = window().cardDetails->toPlainText();
    // Each setting that differs, both values, whatever the table's width.
    for (const char* said :
         {"Servidor 1", "outro.cliente.com.br", "gprs.cliente.com.br", "Porta 1", "7000", "9000",
          "Apn", "claro.com.br", "zap.vivo.com.br", "Servidor DNS", "1.1.1.1", "8.8.8.8"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(said)))
            << said << " not in the details: " << shown.toStdString();
    }
    const QStringList tip = Tip(other, SeriesWindow::StateColumn).split('\n');
    for (const QString& line : tip) {
        EXPECT_TRUE(shown.contains(line)) << line.toStdString();
    }

    // The error of a write, in full; the pane follows the row as it changes.
    WriteRow(broken);
    ASSERT_TRUE(WaitForResult(broken, "não gravado: não é uma imagem (1120 bytes)"));
    EXPECT_TRUE(window().cardDetails->toPlainText().startsWith(
        "não gravado: não é uma imagem (1120 bytes)\n"))
        << window().cardDetails->toPlainText().toStdString();
}

TEST_F(SeriesLayout, NothingMovesWhenTheProfilesProblemLineAppearsOrGoes) {
    Open();
    const std::map<QString, QRect> before = Places(window());
    ChooseProfile(WriteProfile("ruim.json", R"({"Serv0": )"));
    ASSERT_TRUE(window().profileProblem->isVisible());
    QCoreApplication::processEvents();
    std::map<QString, QRect> after = Places(window());
    after.erase(QStringLiteral("profileProblem"));
    for (const auto& [name, place] : after) {
        EXPECT_EQ(before.at(name), place) << name.toStdString() << " moved";
    }
    ChooseProfile(WriteProfile("bom.json", R"({"Serv0": "gprs.cliente.com.br"})"));
    ASSERT_FALSE(window().profileProblem->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(Places(window()), before);
}
