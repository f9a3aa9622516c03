// The yardstick for the start-up benchmark: an empty Qt window of the same
// size and title as the configuration window, shown the same way. With
// "--label" it also shows one line of text, which is what it costs to bring
// up the font system that any window with text needs.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brenvola"));
    window.setFixedSize(420, 446);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto* label = new QLabel(QStringLiteral("Configuração"), &window);
        label->move(8, 8);
    }
    window.show();
    return app.exec();
}
