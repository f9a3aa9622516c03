// The window's events reach their handlers at the right moment: leaving a
// field runs its rule before anything else happens, and only when the focus
// moves to another control of the window. What each rule does is tested
// with the rules themselves.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "shell/shell.h"
#include "window_fixture.h"

using namespace brenvola;

namespace {

// Starts with "99999" in the first port field, which its exit rule caps.
class LeaveTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Open();
        Click(form().EditPort0);
        ASSERT_TRUE(form().EditPort0->hasFocus());
        TypeText(form().EditPort0, "99999");
        ASSERT_EQ(form().EditPort0->text(), "99999");
    }
};

struct LeaveWay {
    const char* name;
    std::function<void(TFormVisual&)> leave;
    const char* focusedAfter;
};

class LeavingAField : public LeaveTest, public ::testing::WithParamInterface<LeaveWay> {};

TEST_P(LeavingAField, RunsTheFieldsExitRule) {
    GetParam().leave(form());
    EXPECT_EQ(form().EditPort0->text(), "65535");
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

TEST_F(LeaveTest, WindowLosingActivationLeavesNoField) {
    QWidget other;
    auto* otherField = new QLineEdit(&other);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    otherField->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return otherField->hasFocus(); }, 2000));
    EXPECT_EQ(form().EditPort0->text(), "99999");

    form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    EXPECT_TRUE(form().EditPort0->hasFocus()) << "the focus comes back to the field";
    EXPECT_EQ(form().EditPort0->text(), "99999");

    QTest::keyClick(form().EditPort0, Qt::Key_Tab);
    EXPECT_EQ(form().EditPort0->text(), "65535") << "leaving it afterwards still counts";
}

TEST_F(LeaveTest, OurMessageBoxOpeningLeavesNoField) {
    QString portWhileOpen;
    boxes_->setWhileOpen([&](QMessageBox&) { portWhileOpen = form().EditPort0->text(); });
    QTimer::singleShot(0, [] { ShowPlainMessage("Aviso"); });
    ASSERT_TRUE(boxes_->waitForBoxes(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().EditPort0->hasFocus(); }, 2000));
    EXPECT_EQ(portWhileOpen, "99999");
    EXPECT_EQ(form().EditPort0->text(), "99999");
}

// The user presses the save button while a port field holds pasted letters:
// leaving the field shows the conversion error, and the user's release goes
// to that box. The button must not stay drawn pressed afterwards, and the
// next click reaches the save as usual.
TEST_F(LeaveTest, PressThatRaisedABoxLeavesTheButtonUp) {
    PasteReplacing(form().EditPort0, "abc");
    ASSERT_EQ(form().EditPort0->text(), "abc");
    QTest::mousePress(form().ButtonSalvar, Qt::LeftButton);
    EXPECT_EQ(boxes_->texts(), QStringList{Shown::NotAnInteger("abc")});
    EXPECT_FALSE(form().ButtonSalvar->isDown()) << "drawn pressed after its press went to a box";

    boxes_->clear();
    EnsureActive();
    Click(form().ButtonSalvar);
    EXPECT_EQ(boxes_->texts(), QStringList{Shown::ServerIncomplete(1)}) << "the port holds abc";
    EXPECT_FALSE(form().ButtonSalvar->isDown());
}

TEST_F(WindowTest, HiddenControlsAreSkippedByTabAfterTheRelayTimeIsHidden) {
    Open();
    TypeKeys(form().ComboBoxPgm, {{"a", Qt::ControlModifier}, {"r"}});
    ASSERT_FALSE(form().EditTempoPgm->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form().ButtonVerLog->hasFocus()) << "E1, E2, then past the hidden relay time";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(form().CheckMode->hasFocus()) << "past the hidden band list";
}

TEST_F(WindowTest, EnterInAFieldDoesNothingButPressesAFocusedButton) {
    Open();
    QTest::keyClick(form().EditServ0, Qt::Key_Return);
    QTest::keyClick(form().EditServ0, Qt::Key_Escape);
    EXPECT_TRUE(boxes_->seen().empty()) << "no default button, no cancel button";
    EXPECT_TRUE(form().isVisible());
    form().ButtonSalvar->setFocus();
    QTest::keyClick(form().ButtonSalvar, Qt::Key_Return);
    EXPECT_EQ(boxes_->texts(), QStringList{Shown::Server1Required});
}

} // namespace
