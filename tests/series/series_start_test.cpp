// brenvola-series [PROFILE.json]: the window opens with the profile named, as
// "Abrir perfil…" opens one; the command line says how it is used.
#include <QProcess>

#include "image_bytes.h"
#include "series/series_start.h"
#include "series_fixture.h"

using namespace brenvola;

namespace {

class SeriesStartTest : public SeriesTest {
protected:
    SeriesWindow& Start(const QStringList& arguments) {
        SeriesOptions options = FolderOptions();
        options.recordPath = QString::fromStdString(RecordPath());
        // The program's name goes first, as in argv, so the arguments under test begin at the
        // second place.
        SeriesStart start = StartSeries(QStringList{"brenvola-series"} + arguments, options);
        EXPECT_EQ(start.status, 0);
        // The fixture holds its window as a raw pointer, so ownership is released to it here; a
        // test that starts a second window deletes the first one before.
        window_ = start.window.release();
        return window();
    }
};

struct ProgramRun {
    // The exit code, or -1 when the program crashed or did not end in time.
    int status;
    QString out;
    QString err;
};

ProgramRun RunProgram(const QStringList& arguments) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets the program run where there is no display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(BRENVOLA_SERIES_PROGRAM), arguments);
    // After a minute the program is killed, and waited for again so that it has ended before its
    // QProcess is destroyed.
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return {-1, {}, "did not end"};
    }
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

} // namespace

TEST_F(SeriesStartTest, TheProfileNamedOnTheCommandLineIsOpenAndWritten) {
    // Spaces, quotes and $(x) in the name must reach the window unchanged, as plain characters of
    // a file name.
    const std::string profile =
        WriteProfile("loja 'centro' $(x).json", R"({"Serv0": "gprs.cliente.com.br"})");
    Start({QString::fromStdString(profile)});
    EXPECT_TRUE(window().isVisible());
    ASSERT_TRUE(window().HasProfile());
    EXPECT_EQ(window().profileName->text(), QString::fromStdString(profile));
    // The profile holds one setting, so there is one row, with its value in column 1.
    ASSERT_EQ(window().profileRows->rowCount(), 1);
    EXPECT_EQ(window().profileRows->index(0, 1).data().toString(), "gprs.cliente.com.br");
    const std::string card = MakeCard("cartao", ErasedImage());
    AddCard(card);
    ASSERT_TRUE(WaitForState(card, "apagada"));
    EXPECT_TRUE(window().writeAllButton->isEnabled());
}

TEST_F(SeriesStartTest, AProfileNamedThatIsRefusedLeavesTheWindowOpenSayingWhy) {
    // The JSON ends where the value should be, so it cannot be parsed.
    const std::string bad = WriteProfile("ruim.json", R"({"Serv0": )");
    Start({QString::fromStdString(bad)});
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(window().HasProfile());
    EXPECT_TRUE(window().profileProblem->isVisible());
    // The problem begins with the file's bare name, not its whole path.
    EXPECT_TRUE(window().profileProblem->text().startsWith("ruim.json: "))
        << window().profileProblem->text().toStdString();

    // A name that begins with a dash, after "--", is a file too.
    delete window_;
    // Named below without its folder, while the window must show the whole path that WriteProfile
    // returned.
    const std::string dashed = WriteProfile("-perfil.json", R"({"Port0": "9000"})");
    Start({"--", "-perfil.json"});
    ASSERT_TRUE(window().HasProfile());
    EXPECT_EQ(window().profileName->text(), QString::fromStdString(dashed));
}

TEST(SeriesCommandLine, SaysItsUsageAndRefusesWhatItDoesNotTake) {
    const ProgramRun help = RunProgram({"--help"});
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith("Usage: brenvola-series [PROFILE.json]\n"))
        << help.out.toStdString();
    struct Refused {
        QStringList arguments;
        // The message without the program's name, which the check puts before it.
        const char* said;
    };
    for (const Refused& refused :
         {Refused{{"a.json", "b.json"}, "one profile at a time"},
          Refused{{"--profile=a.json"}, "unknown option --profile=a.json"}}) {
        const ProgramRun run = RunProgram(refused.arguments);
        EXPECT_EQ(run.status, 2) << refused.said;
        // Split into lines, so the message must be a whole line by itself and not part of a longer
        // one.
        EXPECT_TRUE(
            run.err.split('\n').contains(QStringLiteral("brenvola-series: ") + refused.said))
            << run.err.toStdString();
        // A refusal prints the usage among the errors and leaves standard output empty, whereas
        // --help prints it to standard output.
        EXPECT_NE(run.err.indexOf("Usage: brenvola-series [PROFILE.json]"), -1);
        EXPECT_TRUE(run.out.isEmpty());
    }
}
