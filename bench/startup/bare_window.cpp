// The yardstick for the start-up benchmark: an empty Qt window of the same
// size and title as the configuration window, shown the same way.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brenvola"));
    window.setFixedSize(420, 446);
    window.show();
    return app.exec();
}
