// What the window keeps from one run to the next: the record's place, the
// last profile (or a line saying why it was not opened again), the window's
// size, the eject and the sound; the automatic mode always starts off.
#include <QDir>
#include <QFile>
#include <QtTest/QTest>
#include <future>
#include <memory>

#include "image_bytes.h"
#include "series/card_eject.h"
#include "series_fixture.h"

using namespace brenvola;

namespace {

class SeriesRemembered : public SeriesTest {};

QString Native(const std::string& path) {
    return QDir::toNativeSeparators(QString::fromStdString(path));
}

} // namespace

TEST_F(SeriesRemembered, TheChoicesOfARunAreThereAtTheNextStartButTheAutomaticMode) {
    SeriesOptions first = FolderOptions();
    Open(first);
    EXPECT_EQ(window().ejectAfterCheck->isChecked(), EjectAfterVerificationByDefault());
    EXPECT_TRUE(window().soundCheck->isChecked());
    const std::string profile = WriteProfile("perfil.json", R"({"Serv0": "gprs.cliente.com.br"})");
    ChooseProfile(profile);
    const std::string record = folder_->path() + "/outro lugar/registro.jsonl";
    {
        FileDialogAnswer answer(QString::fromStdString(record));
        Click(window().changeRecordButton);
        ASSERT_TRUE(answer.answered());
    }
    const bool eject = !window().ejectAfterCheck->isChecked();
    Click(window().ejectAfterCheck);
    Click(window().soundCheck);
    Click(window().writeInsertedCheck);
    ASSERT_TRUE(window().writeInsertedCheck->isChecked());
    window().resize(1200, 640);
    QCoreApplication::processEvents();
    const QSize size = window().size();

    Restart();
    EXPECT_EQ(window().recordName->text(), Native(record));
    ASSERT_TRUE(window().HasProfile());
    EXPECT_EQ(window().profileName->text(), Native(profile));
    EXPECT_FALSE(window().profileProblem->isVisible());
    EXPECT_EQ(window().ejectAfterCheck->isChecked(), eject);
    EXPECT_FALSE(window().soundCheck->isChecked());
    EXPECT_FALSE(window().writeInsertedCheck->isChecked()) << "the automatic mode was kept";
    EXPECT_EQ(window().size(), size);

    // A card inserted before the user looks is not written.
    const std::string card = MakeCard("cartao", ErasedImage());
    AddCard(card);
    ASSERT_TRUE(WaitUntilRead(card));
    QTest::qWait(200);
    EXPECT_EQ(Cell(card, SeriesWindow::ResultColumn), "");
    EXPECT_EQ(window().WritesRunning(), 0);
}

TEST_F(SeriesRemembered, ALastProfileGoneOrNoLongerValidIsNotOpenedAndALineSaysWhy) {
    struct Case {
        const char* name;
        const char* text; // nullptr: the file is gone
        const char* why;  // what the line says after the file's name
    };
    for (const Case& test : {Case{"gone", nullptr, "perfil.json: "},
                             Case{"broken", R"({"Serv0": )", "perfil.json: "}}) {
        SCOPED_TRACE(test.name);
        const std::string profile =
            WriteProfile("perfil.json", R"({"Serv0": "gprs.cliente.com.br"})");
        Restart();
        ChooseProfile(profile);
        ASSERT_TRUE(window().HasProfile());
        if (test.text == nullptr) {
            QFile::remove(QString::fromStdString(profile));
        } else {
            WriteProfile("perfil.json", test.text);
        }
        Restart();
        EXPECT_FALSE(window().HasProfile());
        ASSERT_TRUE(window().profileProblem->isVisible());
        const QString line = window().profileProblem->text();
        EXPECT_TRUE(line.startsWith(
            QStringLiteral("O último perfil usado não foi aberto de novo: ") + test.why))
            << line.toStdString();
        // The reason of the refusal itself follows.
        EXPECT_GT(line.size(),
                  QString("O último perfil usado não foi aberto de novo: perfil.json: ").size());
    }
}

// The last profile's drive does not answer (a network share gone, a card
// reader that hangs): the window is there and usable meanwhile; a profile
// chosen then is the one kept when the late read ends, and without one the
// last profile is taken once it is read.
TEST_F(SeriesRemembered, ALastProfileSlowToReadHoldsNeitherTheWindowNorAProfileChosenMeanwhile) {
    const std::string last = WriteProfile("ultimo.json", R"({"Serv0": "gprs.ultimo.com.br"})");
    const std::string chosen = WriteProfile("outro.json", R"({"Serv0": "gprs.outro.com.br"})");
    Open();
    ChooseProfile(last);
    ASSERT_TRUE(window().HasProfile());
    for (const bool chooseMeanwhile : {false, true}) {
        SCOPED_TRACE(chooseMeanwhile ? "another chosen meanwhile" : "nothing chosen meanwhile");
        auto release = std::make_shared<std::promise<void>>();
        SeriesOptions options = FolderOptions();
        // Only the last profile's drive hangs.
        options.readProfile = [gate = release->get_future().share(),
                               last](const std::string& path) {
            if (path == last) {
                gate.wait();
            }
            return ReadProfileFile(path);
        };
        // Started by hand: Restart would wait for the read held here.
        window_->close();
        delete window_.data();
        window_ = new SeriesWindow(options);
        window_->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(window().ReadingLastProfile());
        EXPECT_FALSE(window().HasProfile());
        EXPECT_EQ(window().profileName->text(),
                  "Nenhum perfil aberto: abra um perfil para gravar os cartões.");
        if (chooseMeanwhile) {
            ChooseProfile(chosen);
            EXPECT_EQ(window().profileName->text(), Native(chosen));
        }
        release->set_value();
        WaitForLastProfile();
        ASSERT_TRUE(window().HasProfile());
        EXPECT_EQ(window().profileName->text(), Native(chooseMeanwhile ? chosen : last));
        EXPECT_FALSE(window().profileProblem->isVisible());
    }
}
