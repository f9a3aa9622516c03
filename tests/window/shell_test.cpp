// The message boxes of the shell, the last-resort error display and the
// guard around handlers.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

#include "message_boxes.h"
#include "qt_printing.h"
#include "shell/shell.h"

using namespace brenvola;

namespace {

// Calls the shell's display functions directly and checks what the watcher recorded of each box.
// The watcher answers the boxes, since a display call blocks until its box is dismissed; onlyBox
// then hands the single record to the test. The close request is shell-wide state, so it is reset
// before and after each test.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override { ShellReset(); }
    void TearDown() override {
        EXPECT_EQ(boxes_.forcedAnswers(), 0) << "a message box was left open";
        ShellReset();
    }

    // The one box the step showed, answered once it was on the screen.
    const SeenBox& onlyBox() {
        // Non-fatal, so the code below must also cope with an empty list.
        EXPECT_EQ(boxes_.seen().size(), 1u);
        EXPECT_FALSE(OpenModalBox()) << "the box returns only once it is dismissed";
        // Static, so that the returned reference stays valid when no box was seen; the caller's
        // checks then fail on blank fields instead of reading past the end.
        static const SeenBox none;
        return boxes_.seen().empty() ? none : boxes_.seen().front();
    }

    MessageBoxWatcher boxes_;
};

// One message and the text the last-resort display should make of it.
struct FullStopCase {
    std::u16string message;
    QString shown;
};

class FullStopRule : public ::testing::TestWithParam<FullStopCase> {};

// The rule compares the last character's code with that of the full stop, 2E. A slash is 2F and
// gets a stop, a dash is 2D and does not, so "a!" also stays bare.
TEST_P(FullStopRule, AppendsAFullStopOnlyAfterACharacterAboveIt) {
    EXPECT_EQ(LastResortText(GetParam().message), GetParam().shown);
}

// The empty message has no last character and stays empty. The accented endings check that
// characters beyond ASCII count as above the stop.
INSTANTIATE_TEST_SUITE_P(Cases, FullStopRule,
                         ::testing::Values(FullStopCase{u"", ""},
                                           FullStopCase{u"''x'' is not a valid integer value",
                                                        "''x'' is not a valid integer value."},
                                           FullStopCase{u"Fim.", "Fim."}, FullStopCase{u"a,", "a,"},
                                           FullStopCase{u"a-", "a-"}, FullStopCase{u"(a)", "(a)"},
                                           FullStopCase{u"a ", "a "}, FullStopCase{u"a'", "a'"},
                                           FullStopCase{u"a!", "a!"}, FullStopCase{u"a\n", "a\n"},
                                           FullStopCase{u"a/", "a/."}, FullStopCase{u"a0", "a0."},
                                           FullStopCase{u"a:", "a:."},
                                           FullStopCase{u"Não", QString::fromUtf8("Não.")},
                                           FullStopCase{u"Erro ç", QString::fromUtf8("Erro ç.")}));

TEST_F(ShellTest, PlainMessageIsAModalBoxTitledWithOneOkButtonAndNoIcon) {
    // A box centred on the active window instead of the screen would land near this corner and
    // fail the last check.
    QWidget corner; // an active window away from the centre of the screen
    corner.setGeometry(0, 0, 120, 80);
    corner.show();
    corner.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&corner));
    QRect boxFrame;
    // The position is taken while the box is open, because the box is gone when ShowPlainMessage
    // returns.
    boxes_.setWhileOpen([&](QMessageBox& shown) { boxFrame = shown.geometry(); });
    ShowPlainMessage("Configuração salva com êxito");
    const SeenBox& seen = onlyBox();
    EXPECT_EQ(seen.title, "Brenvola");
    EXPECT_EQ(seen.text, QString::fromUtf8("Configuração salva com êxito"));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    ASSERT_EQ(seen.buttons.size(), 1);
    // The button text may carry an ampersand marking its shortcut letter.
    EXPECT_EQ(QString(seen.buttons.first()).remove('&'), "OK");
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.textFormat, Qt::PlainText);
    // The distance below is the horizontal plus the vertical offset, so 3 and 5 pixels together
    // just pass.
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Within the few pixels that a window frame may add.
    EXPECT_LE((boxFrame.center() - screenCentre).manhattanLength(), 8) << "centred on the screen";
}

// Tags that Qt could render as bold must appear literally, and the trailing line feed must be
// kept.
TEST_F(ShellTest, PlainMessageShowsMarkupAndLineFeedsAsText) {
    ShowPlainMessage("<b>Servidor 1</b>\n");
    const SeenBox& seen = onlyBox();
    EXPECT_EQ(seen.text, "<b>Servidor 1</b>\n");
    EXPECT_EQ(seen.textFormat, Qt::PlainText);
}

TEST_F(ShellTest, LastResortDisplayHasTheStopIconAndBelongsToTheActiveWindow) {
    QWidget active;
    active.show();
    active.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&active));
    // The full stop expected below is added by the display; the error's own text ends in a letter.
    ShowException(EConvertError(u"''12a'' is not a valid integer value"));
    const SeenBox& seen = onlyBox();
    EXPECT_EQ(seen.title, "Brenvola");
    EXPECT_EQ(seen.text, "''12a'' is not a valid integer value.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons.size(), 1);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.owner, &active);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&active)) << "activation comes back";
}

TEST_F(ShellTest, GuardShowsAnEscapingErrorAndCarriesOn) {
    bool after = false;
    Guarded([&] {
        throw EConvertError(u"''x'' is not a valid integer value");
        // Never reached, since the throw leaves the handler; the flag staying false shows that
        // Guarded does not resume it.
        after = true;
    });
    const SeenBox& seen = onlyBox();
    EXPECT_FALSE(after) << "the handler ends at the error";
    EXPECT_EQ(seen.text, "''x'' is not a valid integer value.");
    EXPECT_FALSE(CloseRequested());
}

// The text of a standard exception is kept from the box, which still appears with the error icon.
TEST_F(ShellTest, GuardShowsAnyOtherErrorAsAnEmptyText) {
    Guarded([] { throw std::runtime_error("not for the user"); });
    const SeenBox& seen = onlyBox();
    EXPECT_EQ(seen.text, "");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

// Covers all three ways to a box: a plain message, a direct error display and an error caught by
// the guard. None may open one once closing is requested, and ShellReset lifts the request again.
TEST_F(ShellTest, AfterACloseRequestBoxesAreNoLongerShown) {
    RequestClose();
    ASSERT_TRUE(CloseRequested());
    ShowPlainMessage("Erro");
    ShowException(Exception(u"Erro"));
    Guarded([] { throw Exception(u"Erro"); });
    EXPECT_TRUE(boxes_.seen().empty());
    ShellReset();
    EXPECT_FALSE(CloseRequested());
}

} // namespace
