// The built program as a child process: the toolkit's own options and any
// other argument change nothing, and the exit status is 0.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "qt_printing.h"

namespace {

class ProgramTest : public ::testing::TestWithParam<QStringList> {};

// The program makes its image in an empty folder; once the image is removed
// the watch ends the program.
TEST_P(ProgramTest, StartsInAnEmptyFolderAndEndsWithStatusZeroWhenTheImageGoes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess program;
    program.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(BRENVOLA_PROGRAM, GetParam());
    ASSERT_TRUE(program.waitForStarted(5000));

    const QString image = folder.filePath("BRENVOLA.E2P");
    const bool made = QTest::qWaitFor(
        [&] { return QFileInfo(image).size() == 2048 || program.state() == QProcess::NotRunning; },
        10000);
    if (!made || program.state() == QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(5000);
        FAIL() << "the program did not make its image; arguments: "
               << GetParam().join(' ').toStdString();
    }
    QTest::qWait(200); // the window is up and the watch is ticking
    EXPECT_EQ(program.state(), QProcess::Running);
    // On Windows a file that the program has open for a moment (its load
    // just after the image was made, a tick's look) cannot be removed: the
    // remove is tried again, as a user tries again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::remove(image); }, 5000));
    const bool ended = program.waitForFinished(10000);
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "the watch should end the program once the image is gone";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// "-platform nonexistent" would stop the program at once if the toolkit read
// it; the image would then never be made.
INSTANTIATE_TEST_SUITE_P(Arguments, ProgramTest,
                         ::testing::Values(QStringList{},
                                           QStringList{"-platform", "nonexistent", "-style",
                                                       "fusion", "-geometry", "10x10", "foo"},
                                           QStringList{"--help", "-reverse", "BRENVOLA.E2P"}));

} // namespace
