// The window's events reach their handlers: leaving a field, typing into the
// DNS field, changing the relay mode, the buttons and the watch timer.
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "typing.h"
#include "window_fixture.h"

namespace {

// Starts with "99999" in the first port field, which its exit rule caps.
class LeaveTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        TFormVisual& window = showWindow();
        QTest::mouseClick(window.EditPort0, Qt::LeftButton);
        ASSERT_TRUE(window.EditPort0->hasFocus());
        TypeText(window.EditPort0, "99999");
        ASSERT_EQ(window.EditPort0->text(), "99999");
    }
};

struct LeaveWay {
    const char* name;
    std::function<void(TFormVisual&)> leave;
    const char* focusedAfter;
};

class LeavingAField : public LeaveTest, public ::testing::WithParamInterface<LeaveWay> {};

TEST_P(LeavingAField, RunsTheFieldsExitRule) {
    TFormVisual& window = *window_;
    GetParam().leave(window);
    EXPECT_EQ(window.EditPort0->text(), "65535");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), GetParam().focusedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeavingAField,
    ::testing::Values(
        LeaveWay{"Tab", [](TFormVisual& w) { QTest::keyClick(w.EditPort0, Qt::Key_Tab); },
                 "EditPort1"},
        LeaveWay{"ShiftTab",
                 [](TFormVisual& w) {
                     QTest::keyClick(w.EditPort0, Qt::Key_Backtab, Qt::ShiftModifier);
                 },
                 "EditServ2"},
        LeaveWay{"ClickOnAnotherField",
                 [](TFormVisual& w) { QTest::mouseClick(w.EditApn, Qt::LeftButton); }, "EditApn"},
        LeaveWay{"ClickOnTheCheckBox",
                 [](TFormVisual& w) { QTest::mouseClick(w.CheckMode, Qt::LeftButton); },
                 "CheckMode"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaveTest, RuleAppliesBeforeTheClickOnTheSaveButtonIsHandled) {
    TFormVisual& window = *window_;
    QString portWhenSaving;
    NextBox saveMessage([&](QWidget*) { portWhenSaving = window.EditPort0->text(); });
    QTest::mouseClick(window.ButtonSalvar, Qt::LeftButton);
    ASSERT_TRUE(saveMessage.waitAnswered()) << "the save click shows its message";
    EXPECT_EQ(portWhenSaving, "65535");
}

TEST_F(LeaveTest, WindowLosingActivationLeavesNoField) {
    TFormVisual& window = *window_;
    QWidget other;
    auto* otherField = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    otherField->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return otherField->hasFocus(); }, 2000));
    EXPECT_EQ(window.EditPort0->text(), "99999");

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(window.EditPort0->hasFocus()) << "the focus comes back to the field";
    EXPECT_EQ(window.EditPort0->text(), "99999");

    QTest::keyClick(window.EditPort0, Qt::Key_Tab);
    EXPECT_EQ(window.EditPort0->text(), "65535") << "leaving it afterwards still counts";
}

TEST_F(LeaveTest, OurMessageBoxOpeningLeavesNoField) {
    TFormVisual& window = *window_;
    QString portWhileOpen;
    NextBox message([&](QWidget*) { portWhileOpen = window.EditPort0->text(); });
    QTimer::singleShot(0, [] { ShowPlainMessage("Aviso"); });
    ASSERT_TRUE(message.waitAnswered());
    EXPECT_EQ(portWhileOpen, "99999");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.EditPort0->hasFocus(); }, 2000));
    EXPECT_EQ(window.EditPort0->text(), "99999");
}

TEST_F(LeaveTest, ErrorInTheExitRuleIsShownAndTheWindowGoesOn) {
    TFormVisual& window = *window_;
    window.EditPort0->clear();
    QGuiApplication::clipboard()->setText("abc");
    QTest::keyClick(window.EditPort0, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(window.EditPort0->text(), "abc");
    NextBox error;
    QTest::keyClick(window.EditPort0, Qt::Key_Tab);
    ASSERT_TRUE(error.waitAnswered());
    EXPECT_EQ(error.seen().text, "''abc'' is not a valid integer value.");
    EXPECT_EQ(error.seen().icon, QMessageBox::Critical);
    EXPECT_EQ(error.seen().title, "Brenvola");
    EXPECT_EQ(error.seen().owner, &window);
    EXPECT_EQ(window.EditPort0->text(), "abc");
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(CloseRequested());
}

TEST_F(WindowTest, DnsFieldTakesOnlyDigitsAndFullStopsWhenTyped) {
    TFormVisual& window = showWindow();
    window.EditDns->clear();
    QTest::mouseClick(window.EditDns, Qt::LeftButton);
    TypeText(window.EditDns, QString::fromUtf8("1a9 2.,16-8é.0.x1"));
    EXPECT_EQ(window.EditDns->text(), "192.168.0.1");
    QTest::keyClick(window.EditDns, Qt::Key_Backspace);
    EXPECT_EQ(window.EditDns->text(), "192.168.0.");
}

TEST_F(WindowTest, TypingTheLatchModeHidesTheRelayTime) {
    TFormVisual& window = showWindow();
    ASSERT_TRUE(window.EditTempoPgm->isVisible());
    QTest::mouseClick(window.ComboBoxPgm->lineEdit(), Qt::LeftButton);
    window.ComboBoxPgm->lineEdit()->selectAll();
    TypeText(QApplication::focusWidget(), "r");
    EXPECT_EQ(window.ComboBoxPgm->itemIndex(), 1);
    EXPECT_FALSE(window.EditTempoPgm->isVisible());
    EXPECT_FALSE(window.LabelTempoPgm->isVisible());
    // Selecting from code raises no change event, so nothing is shown again.
    window.ComboBoxPgm->setItemIndex(0);
    EXPECT_FALSE(window.EditTempoPgm->isVisible());
}

TEST_F(WindowTest, HiddenControlsAreSkippedByTabAfterTheRelayTimeIsHidden) {
    TFormVisual& window = showWindow();
    QTest::mouseClick(window.ComboBoxPgm->lineEdit(), Qt::LeftButton);
    window.ComboBoxPgm->lineEdit()->selectAll();
    TypeText(QApplication::focusWidget(), "r");
    ASSERT_FALSE(window.EditTempoPgm->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(window.ButtonVerLog->hasFocus()) << "E1, E2, then past the hidden relay time";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(window.CheckMode->hasFocus()) << "past the hidden band list";
}

TEST_F(WindowTest, SaveButtonRunsItsHandler) {
    TFormVisual& window = showWindow();
    NextBox message;
    QTest::mouseClick(window.ButtonSalvar, Qt::LeftButton);
    ASSERT_TRUE(message.waitAnswered());
    EXPECT_EQ(message.seen().text, QString::fromUtf8("Servidor 1 é obrigatório\n"));
    EXPECT_EQ(message.seen().icon, QMessageBox::NoIcon);
}

TEST_F(WindowTest, WatchTimerEndsTheProgramOnceTheImageIsGone) {
    TFormVisual& window = showWindow();
    ASSERT_TRUE(window.TimerRemove->isActive());
    ASSERT_TRUE(QFile::remove(folderFile("BRENVOLA.E2P")));
    EXPECT_TRUE(QTest::qWaitFor([] { return CloseRequested(); }, 3000));
}

} // namespace

namespace {

TEST_F(WindowTest, EnterInAFieldDoesNothingButPressesAFocusedButton) {
    TFormVisual& window = showWindow();
    {
        NextBox none(nullptr, 300);
        QTest::keyClick(window.EditServ0, Qt::Key_Return);
        QTest::keyClick(window.EditServ0, Qt::Key_Escape);
        QTest::qWait(50);
        EXPECT_FALSE(none.answered()) << "no default button, no cancel button";
        EXPECT_TRUE(window.isVisible());
    }
    window.ButtonSalvar->setFocus();
    NextBox saved;
    QTest::keyClick(window.ButtonSalvar, Qt::Key_Return);
    EXPECT_TRUE(saved.waitAnswered());
}

} // namespace
