// Entry point of the GUI test programs: one QApplication for the whole run,
// on Qt's offscreen platform unless a display platform was chosen.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Wine hands no QT_ variable to a Windows program: the cross build's
    // tests name the offscreen platform's font folder under this name.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR") &&
        !qEnvironmentVariableIsEmpty("BRENVOLA_TEST_FONTDIR")) {
        qputenv("QT_QPA_FONTDIR", qgetenv("BRENVOLA_TEST_FONTDIR"));
    }
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
