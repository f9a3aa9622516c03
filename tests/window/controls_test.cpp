// The edit and list controls on their own: typed characters against pasted
// text, completion of the lists and when their change event fires.
#include <QAbstractItemView>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "qt_printing.h"
#include "typing.h"
#include "window/controls.h"

using namespace brenvola;

namespace {

// Sends keys, pastes and clicks to a real TEdit or TComboBox and compares the resulting text, item
// index and number of change signals. Each test first gets an active host window, then builds one
// focused control inside it. The parameterised classes derive from this fixture to run one body
// over a table of cases. Where signals are counted, the spy is attached after the preparation, so
// that only the steps under test are counted.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_.resize(300, 100);
        host_.show();
        host_.activateWindow();
        // A fatal failure here keeps the test body from running, so no test goes on to type into
        // an inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host_));
    }

    // The edit is a child of host_, which deletes it. The default limit of 40 is longer than any
    // text in the tests that rely on it, so only the character filter can shorten their result.
    TEdit* makeEdit(bool digitsOnly, int maxLength = 40) {
        auto* edit = new TEdit(&host_);
        edit->setNumbersOnly(digitsOnly);
        edit->setMaxLength(maxLength);
        edit->show();
        edit->setFocus();
        return edit;
    }

    // Starts with no item selected although the text reads "Pulso", so index and text disagree on
    // purpose. Tests that type first select this text, so that the first key replaces it.
    TComboBox* makeRelayModeList() {
        auto* list = new TComboBox(&host_);
        list->addItems({"Pulso", QString::fromUtf8("Retenção")});
        list->setItemIndex(-1);
        list->setEditText("Pulso");
        list->show();
        list->setFocus();
        return list;
    }

    QWidget host_;
};

// One row of the typing table. The keys are runs, so a modifier can be held for one character and
// released for the next, as in "12", Alt+"b", "3".
struct TypingCase {
    const char* name;
    bool digitsOnly;
    std::vector<Keys> keys;
    // UTF-8, decoded before the comparison.
    const char* expected;
};

class DigitsOnlyTyping : public ControlsTest, public ::testing::WithParamInterface<TypingCase> {};

// Checks the final text only. With the mode on, "-1 2.5+x" leaves "125": sign, blank, point and
// letter are dropped one by one and the digits around them stay.
TEST_P(DigitsOnlyTyping, KeepsOnlyWhatTheModeAccepts) {
    const TypingCase& c = GetParam();
    TEdit* edit = makeEdit(c.digitsOnly);
    TypeKeys(edit, c.keys);
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.expected));
}

// Whatever modifiers are held, a key whose text the edit would insert is a
// typed character; AltGr arrives as Ctrl+Alt on some desktops.
INSTANTIATE_TEST_SUITE_P(
    Cases, DigitsOnlyTyping,
    ::testing::Values(
        TypingCase{"LettersAmongDigits", true, {{"12a3"}}, "123"},
        TypingCase{"SignsAndBlanks", true, {{"-1 2.5+x"}}, "125"},
        TypingCase{"AccentsAndOtherDigits",
                   true,
                   {{QStringLiteral(u"éç٣"
                                    "9")}},
                   "9"},
        TypingCase{"OnlyLetters", true, {{"abc"}}, ""},
        TypingCase{"AltLetter", true, {{"12"}, {"b", Qt::AltModifier}, {"3"}}, "123"},
        TypingCase{"SuperLetter", true, {{"12"}, {"d", Qt::MetaModifier}, {"3"}}, "123"},
        TypingCase{"CtrlAltLetter",
                   true,
                   {{"12"}, {"d", Qt::ControlModifier | Qt::AltModifier}, {"3"}},
                   "123"},
        TypingCase{
            "CtrlAltDigit", true, {{"1"}, {"5", Qt::ControlModifier | Qt::AltModifier}}, "15"},
        TypingCase{"AltDigit", true, {{"1"}, {"7", Qt::AltModifier}}, "17"},
        TypingCase{"Emoji",
                   true,
                   {{QStringLiteral(u"1😀"
                                    "2")}},
                   "12"},
        TypingCase{"ZeroWidthSpace",
                   true,
                   {{QStringLiteral(u"1​"
                                    "2")}},
                   "12"},
        TypingCase{"DirectionMark",
                   true,
                   {{QStringLiteral(u"1‎"
                                    "2")}},
                   "12"},
        TypingCase{"PrivateUse",
                   true,
                   {{QStringLiteral(u"1"
                                    "2")}},
                   "12"},
        TypingCase{"AnythingWithoutTheMode", false, {{QStringLiteral(u"a1-b.2 ç")}}, "a1-b.2 ç"}),
    [](const auto& info) { return std::string(info.param.name); });

// Backspace makes 1234, Home and Delete make 234, and Right puts the cursor after the 2, so 9
// gives 2934. End and Left then place the 7 before the final 4. Ctrl+A must still select
// everything, or the last 5 would be added instead of replacing the text.
TEST_F(ControlsTest, DigitsOnlyLetsEditingKeysThrough) {
    TEdit* edit = makeEdit(true);
    QTest::keyClicks(edit, "12345");
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClicks(edit, "9");
    EXPECT_EQ(edit->text(), "2934");
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClicks(edit, "7");
    EXPECT_EQ(edit->text(), "29374");
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, "5");
    EXPECT_EQ(edit->text(), "5");
}

// The edit is in digits-only mode, yet letters and the dash arrive by paste. The limit of 5 leaves
// room for one more character after "ab-1", so the second paste adds just its "a".
TEST_F(ControlsTest, PastedTextIsNotFiltered) {
    TEdit* edit = makeEdit(true, 5);
    QGuiApplication::clipboard()->setText("ab-1");
    // Without a working clipboard the paste would insert nothing and look like a filtering fault.
    ASSERT_EQ(QGuiApplication::clipboard()->text(), "ab-1") << "no clipboard on this platform";
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "ab-1");
    // The length limit still holds for pasted text.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "ab-1a");
}

TEST_F(ControlsTest, TypingStopsAtTheMaximumLength) {
    TEdit* edit = makeEdit(true, 5);
    QTest::keyClicks(edit, "1234567");
    EXPECT_EQ(edit->text(), "12345");
}

// The hook gets each character by reference: setting it to 0 discards the key, another value
// replaces the character, and leaving it alone lets it through.
TEST_F(ControlsTest, KeyHookSeesEveryTypedCharacterAndCanDiscardIt) {
    TEdit* edit = makeEdit(false);
    edit->setText("ab");
    edit->end(false);
    std::u16string seen;
    edit->onKeyPress = [&](char16_t& key) {
        seen += key;
        // 8 is the backspace character, so Backspace passes through the hook although it inserts
        // nothing.
        if (key == u'x' || key == 8) {
            key = 0;
        } else if (key == u'q') {
            key = u'Q';
        }
    };
    QTest::keyClicks(edit, "1xq");
    TypeText(edit, "x", Qt::AltModifier);          // typed too, and discarded
    TypeText(edit, QStringLiteral(u"\U0001F600")); // one character, kept whole
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Left); // an editing key, not a character
    // The emoji reaches the hook once, as its high surrogate D83D, yet both halves are inserted.
    // The Left key leaves no entry, while the Alt+x does.
    EXPECT_EQ(seen, u"1xqx\xD83D\b");
    EXPECT_EQ(edit->text(), QStringLiteral(u"ab1Q\U0001F600"))
        << "the x keys and the backspace were discarded, q replaced";

    // A hook that changes nothing, so the same Backspace that was discarded above now takes
    // effect.
    edit->onKeyPress = [](char16_t&) {};
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "ab1Q") << "a backspace that is let through deletes a whole pair";
}

// This hook would discard everything it is given, so the pasted text surviving whole shows that
// neither it nor the Ctrl+V key passed through.
TEST_F(ControlsTest, KeyHookDoesNotSeePastedText) {
    TEdit* edit = makeEdit(false);
    int calls = 0;
    edit->onKeyPress = [&](char16_t& key) {
        ++calls;
        key = 0;
    };
    QGuiApplication::clipboard()->setText("a b");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(edit->text(), "a b");
}

// One row of the completion table: what is typed and the state of the list after the last key.
struct CompletionCase {
    const char* typed;
    // Expected item, or -1 when no item begins with the typed text.
    int index;
    const char* shown;
    const char* selected; // the completed tail, selected
};

class ListCompletion : public ControlsTest, public ::testing::WithParamInterface<CompletionCase> {};

// Matching ignores case and the item's own spelling is shown: "RE" becomes "Retenção" with
// "tenção" selected. Each further key replaces that selected tail, which is how typing on refines
// the match.
TEST_P(ListCompletion, TypedTextCompletesToTheFirstItemItBegins) {
    const CompletionCase& c = GetParam();
    TComboBox* list = makeRelayModeList();
    QSignalSpy changes(list, &TComboBox::changed);
    list->lineEdit()->selectAll();
    TypeText(list, QString::fromUtf8(c.typed));
    EXPECT_EQ(list->itemIndex(), c.index);
    EXPECT_EQ(list->currentText(), QString::fromUtf8(c.shown));
    EXPECT_EQ(list->lineEdit()->selectedText(), QString::fromUtf8(c.selected));
    // One change signal per typed character, even when the index stays the same. The count uses
    // the decoded length: "Retenção longa" is 14 characters but 16 bytes.
    EXPECT_EQ(changes.count(),
              static_cast<int>(std::strlen(c.typed)) == 0 ? 0 : QString::fromUtf8(c.typed).size());
}

// "Pulsox" and "Retenção longa" run past the end of an item, so the match found on the way must be
// dropped again.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListCompletion,
    ::testing::Values(CompletionCase{"r", 1, "Retenção", "etenção"},
                      CompletionCase{"RE", 1, "Retenção", "tenção"},
                      CompletionCase{"p", 0, "Pulso", "ulso"},
                      CompletionCase{"Pulso", 0, "Pulso", ""}, CompletionCase{"x", -1, "x", ""},
                      CompletionCase{"Pulsox", -1, "Pulsox", ""},
                      CompletionCase{"Retenção longa", -1, "Retenção longa", ""}));

// If a deletion completed again, the removed tail would come straight back and the user could
// never shorten the text. Here "Re" stays as it is with item 1 still selected; two more Backspaces
// empty the text, which selects no item.
TEST_F(ControlsTest, DeletingDoesNotCompleteAgain) {
    TComboBox* list = makeRelayModeList();
    list->lineEdit()->selectAll();
    QTest::keyClicks(list, "re");
    ASSERT_EQ(list->currentText(), QString::fromUtf8("Retenção"));
    QTest::keyClick(list, Qt::Key_Backspace); // removes the selected tail
    EXPECT_EQ(list->currentText(), "Re");
    EXPECT_EQ(list->itemIndex(), 1) << "the text still begins an item";
    QTest::keyClick(list, Qt::Key_Backspace);
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(list->currentText(), "");
    EXPECT_EQ(list->itemIndex(), -1);
}

// Code fills the list without raising the signal, so a handler connected to it reacts to the user
// only. Going back to -1 is silent too.
TEST_F(ControlsTest, SelectingFromCodeShowsTheItemWithoutAChangeEvent) {
    TComboBox* list = makeRelayModeList();
    QSignalSpy changes(list, &TComboBox::changed);
    ASSERT_EQ(list->itemIndex(), -1);
    EXPECT_EQ(list->currentText(), "Pulso");
    list->setItemIndex(1);
    EXPECT_EQ(list->itemIndex(), 1);
    EXPECT_EQ(list->currentText(), QString::fromUtf8("Retenção"));
    list->setItemIndex(0);
    EXPECT_EQ(list->currentText(), "Pulso");
    list->setItemIndex(-1);
    EXPECT_EQ(list->itemIndex(), -1);
    EXPECT_EQ(changes.count(), 0);
}

// Item 0 is set before the spy exists; the one signal counted comes from the Down key.
TEST_F(ControlsTest, PickingWithTheKeyboardSelectsAndRaisesTheChangeEvent) {
    TComboBox* list = makeRelayModeList();
    list->setItemIndex(0);
    QSignalSpy changes(list, &TComboBox::changed);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->itemIndex(), 1);
    EXPECT_EQ(list->currentText(), QString::fromUtf8("Retenção"));
    EXPECT_EQ(changes.count(), 1);
}

// Typing "rex" matches nothing and leaves -1. Down then goes to item 0, not past it, and the next
// Down to item 1, with one signal each.
TEST_F(ControlsTest, ArrowKeysWithNoItemSelectedStartFromTheFirstItem) {
    TComboBox* list = makeRelayModeList();
    list->lineEdit()->selectAll();
    QTest::keyClicks(list, "re");
    QTest::keyClicks(list, "x");
    ASSERT_EQ(list->itemIndex(), -1);
    QSignalSpy changes(list, &TComboBox::changed);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->itemIndex(), 0);
    EXPECT_EQ(list->currentText(), "Pulso");
    EXPECT_EQ(changes.count(), 1);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->itemIndex(), 1);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(ControlsTest, PickingFromTheDropDownSelectsAndRaisesTheChangeEvent) {
    TComboBox* list = makeRelayModeList();
    list->lineEdit()->selectAll();
    QTest::keyClicks(list, "zz");
    ASSERT_EQ(list->itemIndex(), -1);
    QSignalSpy changes(list, &TComboBox::changed);
    list->showPopup();
    QAbstractItemView* view = list->view();
    // The popup must be on the screen before the item's rectangle is read and clicked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 2000));
    const QRect item = view->visualRect(list->model()->index(1, 0));
    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // view.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    // Waits for the popup to close, so that the checks below see the finished pick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, 2000));
    EXPECT_EQ(list->itemIndex(), 1);
    EXPECT_EQ(list->currentText(), QString::fromUtf8("Retenção"));
    EXPECT_EQ(changes.count(), 1);
}

} // namespace
