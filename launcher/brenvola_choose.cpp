// brenvola-choose: what the desktop menu's "Brenvola" runs. It asks for a
// card's folder and starts the window there through brenvola-open, beside
// this program, as a double-click on the card's BRENVOLA.E2P does.
#include "launcher/choose_card.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brenvola"));
    return brenvola::ChooseCardAndOpen(QApplication::applicationDirPath() +
                                       QStringLiteral("/brenvola-open"));
}
