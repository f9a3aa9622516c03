// The rules that keep typed entries within what the device takes, run when a
// field is left or a key is typed.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QtTest/QTest>
#include <vector>

#include "image/image_layout.h"
#include "image_bytes.h"
#include "shell/shell.h"
#include "typing.h"
#include "window_fixture.h"

using namespace brenvola;

namespace {

// Starts every test from a window filled with an erased image: the ports are empty, the keep-alive
// interval is 10, the relay time is 1 and the DNS field holds its default address.
class EntryRulesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Open(ErasedImage());
    }

    // The index must be 0 to 3, as nothing checks it. The fields are looked up on each call, so
    // the result belongs to the window that is open now.
    TEdit* Port(int n) {
        TEdit* ports[] = {form().EditPort0, form().EditPort1, form().EditPort2, form().EditPort3};
        return ports[n];
    }
};

// One entry into a field and what the field holds after it is left; shared by the port test and
// the fallback test.
struct LeaveCase {
    const char* typed;
    const char* shown;
};

// The cases meet the cap from both sides: 65536 becomes 65535, while 65535 itself stays. "00080"
// must keep its zeros, so the rule may not rewrite a number it accepts, and an empty port stays
// empty, unlike the two fields of the next test.
TEST_F(EntryRulesTest, PortIsCappedOnlyAbove65535) {
    const LeaveCase cases[] = {
        {"65536", "65535"}, {"70000", "65535"}, {"99999", "65535"}, {"65535", "65535"},
        {"0", "0"},         {"00080", "00080"}, {"8080", "8080"},   {"", ""},
    };
    for (int n = 0; n < 4; ++n) {
        for (const LeaveCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "port " << n << " typed \"" << c.typed << "\"");
            Replace(Port(n), c.typed);
            LeaveWithTab();
            EXPECT_EQ(Port(n)->text(), c.shown);
            // The rule runs when the field loses the focus. Without this check, the cases that
            // expect unchanged text, such as "8080", would also pass if the Tab key had never left
            // the field.
            EXPECT_NE(QApplication::focusWidget(), Port(n));
        }
    }
    // Checked once after all 32 combinations of port and text: the cap corrects silently.
    EXPECT_TRUE(boxes_->seen().empty());
}

// The keep-alive interval and the relay time fall back to their defaults when
// left empty or zero; any other value stays as typed.
TEST_F(EntryRulesTest, KeepAliveAndRelayTimeFallBackWhenEmptyOrZero) {
    // The cases are kept per field because the defaults differ: 10 for the keep-alive interval, 1
    // for the relay time.
    struct FieldCases {
        TEdit* field;
        std::vector<LeaveCase> cases;
    };
    // Zero is judged by value, so "00" and "000" fall back too, but a value that is kept is not
    // reformatted: "05" and "007" stay as they are.
    const FieldCases fields[] = {
        {form().EditIlive,
         {{"", "10"}, {"0", "10"}, {"00", "10"}, {"1", "1"}, {"99", "99"}, {"05", "05"}}},
        {form().EditTempoPgm,
         {{"", "1"}, {"0", "1"}, {"00", "1"}, {"000", "1"}, {"999", "999"}, {"007", "007"}}},
    };
    for (const FieldCases& f : fields) {
        for (const LeaveCase& c : f.cases) {
            SCOPED_TRACE(testing::Message()
                         << f.field->objectName().toStdString() << " typed \"" << c.typed << "\"");
            Replace(f.field, c.typed);
            LeaveWithTab();
            EXPECT_EQ(f.field->text(), c.shown);
        }
    }
    EXPECT_TRUE(boxes_->seen().empty());
}

// A field whose text the rule keeps is not rewritten when it is left: the
// cursor stays where the user put it, and Ctrl+Z back in the field still
// undoes the typing.
TEST_F(EntryRulesTest, FieldTheRuleKeepsKeepsItsCursorAndUndo) {
    for (TEdit* field : {Port(0), Port(3), form().EditIlive, form().EditTempoPgm}) {
        SCOPED_TRACE(field->objectName().toStdString());
        ClearField(field);
        TypeText(field, "7");
        TypeText(field, "5");
        QTest::keyClick(field, Qt::Key_Left);
        ASSERT_EQ(field->cursorPosition(), 1);
        LeaveWithTab();
        ASSERT_NE(QApplication::focusWidget(), field);
        EXPECT_EQ(field->text(), "75");
        EXPECT_EQ(field->cursorPosition(), 1);
        field->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_NE(field->text(), "75") << "the typing is undone";
        EXPECT_TRUE(QString("75").startsWith(field->text()));
        LeaveWithTab();
    }
    EXPECT_TRUE(boxes_->seen().empty());
}

// Pasting gets any text past the digits-only filter; the rules then see it.
// Text that is not an integer raises the conversion error in the
// last-resort display and stays in the field.
struct PastedCase {
    // Becomes part of the test's name, so it must be unique in the list and hold only letters,
    // digits or underscores.
    const char* name;
    // A pointer to the form's member, not to a control: the cases are built before any window
    // exists, and the test applies it to the open form.
    TEdit* TFormVisual::*field;
    const char* pasted;
    const char* shown;    // what the field holds afterwards
    bool conversionError; // the error box quoting the text
};

// EntryRulesTest is already a test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class PastedIntoANumericField : public EntryRulesTest,
                                public testing::WithParamInterface<PastedCase> {};

TEST_P(PastedIntoANumericField, RuleSeesThePastedText) {
    const PastedCase& c = GetParam();
    TEdit* field = form().*c.field;
    PasteReplacing(field, c.pasted);
    // Stops here if the field filtered or cut the paste, since the rule would then be tried on
    // another text than the case names.
    ASSERT_EQ(field->text(), c.pasted) << "the paste did not reach the field";
    LeaveWithTab();
    EXPECT_EQ(field->text(), c.shown);
    if (!c.conversionError) {
        EXPECT_TRUE(boxes_->seen().empty());
        return;
    }
    // Must be fatal, because the next line reads the first box.
    ASSERT_EQ(boxes_->seen().size(), 1u);
    const SeenBox& error = boxes_->seen()[0];
    EXPECT_EQ(error.text, Shown::NotAnInteger(c.pasted));
    EXPECT_EQ(error.title, Shown::Title);
    EXPECT_EQ(error.icon, QMessageBox::Critical);
    // The display takes the active window as its owner, so this also shows that the form was still
    // active when the rule failed.
    EXPECT_EQ(error.owner, &form());
    EXPECT_TRUE(form().isVisible()) << "the program goes on";
    EXPECT_FALSE(CloseRequested());
}

// What counts as an integer is wider than plain digits. "$FFFF" is hexadecimal 65535, just within
// the cap, and "-5" is below it, so both stay. "x0" is a hexadecimal zero and "-0" is zero as
// well, so these take the defaults 10 and 1. " 7" is read as 7 and keeps its blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, PastedIntoANumericField,
    testing::Values(
        PastedCase{"Port1Letters", &TFormVisual::EditPort0, "1a", "1a", true},
        PastedCase{"Port2Letters", &TFormVisual::EditPort1, "1a", "1a", true},
        PastedCase{"Port3Letters", &TFormVisual::EditPort2, "1a", "1a", true},
        PastedCase{"Port4Letters", &TFormVisual::EditPort3, "1a", "1a", true},
        PastedCase{"Port4OnlyLetters", &TFormVisual::EditPort3, "abc", "abc", true},
        PastedCase{"Port4LetterAfterDigit", &TFormVisual::EditPort3, "9x", "9x", true},
        PastedCase{"Port4Negative", &TFormVisual::EditPort3, "-5", "-5", false},
        PastedCase{"Port4Hexadecimal", &TFormVisual::EditPort3, "$FFFF", "$FFFF", false},
        PastedCase{"KeepAliveLetters", &TFormVisual::EditIlive, "1a", "1a", true},
        PastedCase{"KeepAliveOnlyLetters", &TFormVisual::EditIlive, "ab", "ab", true},
        PastedCase{"KeepAliveHexadecimalZero", &TFormVisual::EditIlive, "x0", "10", false},
        PastedCase{"KeepAliveLeadingBlank", &TFormVisual::EditIlive, " 7", " 7", false},
        PastedCase{"RelayTimeLetters", &TFormVisual::EditTempoPgm, "1a", "1a", true},
        PastedCase{"RelayTimeOnlyLetter", &TFormVisual::EditTempoPgm, "z", "z", true},
        PastedCase{"RelayTimeNegativeZero", &TFormVisual::EditTempoPgm, "-0", "1", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A paste longer than a field is cut at the field's limit, as typing is.
// The limits themselves are the design's (window.DesignedWindowTest).
TEST_F(EntryRulesTest, OverLongPasteIsCutAtTheFieldsLimit) {
    // Every field the user can reach (the PIN's is hidden).
    std::vector<TEdit*> fields;
    for (const SettingLayout& row : ImageLayout) {
        auto* field = qobject_cast<TEdit*>(form().settingControl(row.id));
        if (field != nullptr && !field->isHidden()) {
            fields.push_back(field);
        }
    }
    ASSERT_GE(fields.size(), 14u) << "the window's fields but the PIN's";
    const QString longText(60, QLatin1Char('7'));
    for (TEdit* field : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        ASSERT_GT(field->maxLength(), 0);
        ASSERT_LT(field->maxLength(), longText.size());
        PasteReplacing(field, longText);
        EXPECT_EQ(field->text(), QString(field->maxLength(), QLatin1Char('7')));
    }
}

// The rule runs again each time the field is left, and the program goes on.
TEST_F(EntryRulesTest, ConversionErrorRepeatsOnEveryLeave) {
    PasteReplacing(form().EditPort0, "oops");
    LeaveWithTab();
    // Typing nothing only returns to the field. The text is still "oops", as the second error
    // quotes it again.
    Type(form().EditPort0, "");
    LeaveWithTab();
    EXPECT_EQ(boxes_->texts(),
              QStringList({Shown::NotAnInteger("oops"), Shown::NotAnInteger("oops")}));
    // A valid number after two failures shows that the rule still works: 70000 is capped and the
    // count of boxes stays at two.
    PasteReplacing(form().EditPort0, "70000");
    LeaveWithTab();
    EXPECT_EQ(form().EditPort0->text(), "65535");
    EXPECT_EQ(boxes_->seen().size(), 2u);
}

// The DNS field takes only digits and full stops by typing, whatever
// modifiers are held and however the character is coded; backspace deletes.
struct DnsTypingCase {
    const char* name;
    // Typed in order; each entry is a text with the modifiers held while it is typed, none if left
    // out.
    std::vector<Keys> keys;
    const char* shown;
};

class DnsTyping : public EntryRulesTest, public testing::WithParamInterface<DnsTypingCase> {};

TEST_P(DnsTyping, LetsOnlyDigitsFullStopsAndBackspaceThrough) {
    TEdit* dns = form().EditDns;
    // The erased image has put the default address in this field, which would otherwise stand
    // before the typed characters.
    ClearField(dns);
    ASSERT_EQ(dns->text(), "");
    TypeKeys(dns, GetParam().keys);
    EXPECT_EQ(dns->text(), GetParam().shown);
    // A refused key is dropped without a message.
    EXPECT_TRUE(boxes_->seen().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DnsTyping,
    testing::Values(
        DnsTypingCase{"DigitsAndFullStops", {{"192.168.0.1"}}, "192.168.0.1"},
        DnsTypingCase{"LettersBlanksSigns", {{"1a9 2.,16-8.0.x1"}}, "192.168.0.1"},
        DnsTypingCase{"AccentedAndOtherScripts", {{QStringLiteral(u"1é€.Ω2")}}, "1.2"},
        DnsTypingCase{"EnterKeys", {{"1\r2"}, {"\r", Qt::KeypadModifier}, {"3"}}, "123"},
        DnsTypingCase{"Backspace", {{"19.2.3\b\b"}}, "19.2"},
        DnsTypingCase{"AltLetter", {{"8"}, {"b", Qt::AltModifier}, {".8"}}, "8.8"},
        DnsTypingCase{"SuperLetter", {{"8"}, {"c", Qt::MetaModifier}, {".8"}}, "8.8"},
        DnsTypingCase{
            "CtrlAltLetter", {{"8"}, {"d", Qt::ControlModifier | Qt::AltModifier}, {".8"}}, "8.8"},
        DnsTypingCase{"AltDigit", {{"8"}, {"4", Qt::AltModifier}}, "84"},
        DnsTypingCase{"Emoji", {{QStringLiteral(u"8\U0001F600.8")}}, "8.8"},
        DnsTypingCase{"ZeroWidthSpace",
                      {{QStringLiteral(u"1\u200B"
                                       "0.0")}},
                      "10.0"},
        DnsTypingCase{"DirectionMark",
                      {{QStringLiteral(u"1\u200E"
                                       "0.0")}},
                      "10.0"},
        DnsTypingCase{"PrivateUse",
                      {{QStringLiteral(u"1\uE000"
                                       "0.0")}},
                      "10.0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryRulesTest, DnsFieldDoesNotFilterPastedText) {
    PasteReplacing(form().EditDns, "dns.example");
    EXPECT_EQ(form().EditDns->text(), "dns.example");
}

TEST_F(EntryRulesTest, RelayTimeShownOnlyForPulse) {
    TComboBox* mode = form().ComboBoxPgm;
    // Each call also checks that the label and its field are shown or hidden together, then
    // answers for the field.
    auto shown = [this] {
        EXPECT_EQ(form().LabelTempoPgm->isVisible(), form().EditTempoPgm->isVisible());
        return form().EditTempoPgm->isVisible();
    };
    ASSERT_TRUE(shown());
    // Differs from the default of 1, so the check after the mode changes would notice a reset.
    Replace(form().EditTempoPgm, "25");

    struct Step {
        const char* typed;
        int index;
        bool relayTimeShown;
    };
    // The steps build on each other: each starts from the visibility the last one left. Letters
    // match in either case, and "x" matches no entry, giving index -1. It follows the hidden state
    // on purpose, to show that only index 1 hides the relay time.
    const Step steps[] = {{"r", 1, false}, {"P", 0, true}, {"R", 1, false}, {"x", -1, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        mode->setFocus(Qt::TabFocusReason);
        // Selects the text in the box so that the next letter replaces it instead of being added
        // to it.
        QTest::keyClick(mode, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(mode, s.typed);
        EXPECT_EQ(mode->itemIndex(), s.index);
        EXPECT_EQ(shown(), s.relayTimeShown);
    }

    // Picking from the list with the arrow keys works the same way.
    mode->setFocus(Qt::TabFocusReason);
    QTest::keyClick(mode, Qt::Key_A, Qt::ControlModifier);
    // The last step left no entry selected; the arrow keys need a known start at index 0.
    QTest::keyClicks(mode, "p");
    ASSERT_EQ(mode->itemIndex(), 0);
    QTest::keyClick(mode, Qt::Key_Down);
    EXPECT_EQ(mode->itemIndex(), 1);
    EXPECT_FALSE(shown());
    QTest::keyClick(mode, Qt::Key_Up);
    EXPECT_EQ(mode->itemIndex(), 0);
    EXPECT_TRUE(shown());

    EXPECT_EQ(form().EditTempoPgm->text(), "25") << "hiding keeps the relay time";

    // Selecting from code raises no change event, so nothing is shown again.
    QTest::keyClick(mode, Qt::Key_Down);
    ASSERT_FALSE(shown());
    // Index 0 is the pulse entry, yet the field stays hidden. Code that selects an entry must
    // therefore set the visibility itself.
    mode->setItemIndex(0);
    EXPECT_FALSE(shown());
}

// A value loaded from the image is only corrected once the user has been in
// the field.
using LoadedValueTest = WindowTest;

TEST_F(LoadedValueTest, PortIsCappedOnlyAfterTheFieldIsLeft) {
    // Built on WindowTest directly, because EntryRulesTest would already have opened an erased
    // image.
    ImageBytes image = ErasedImage();
    PutText(image, Address::Port1, "80000");
    TFormVisual& reopened = Open(image);
    EXPECT_EQ(reopened.EditPort1->text(), "80000");
    // Entering and leaving without typing is enough to have 80000 capped.
    reopened.EditPort1->setFocus(Qt::TabFocusReason);
    LeaveWithTab();
    EXPECT_EQ(reopened.EditPort1->text(), "65535");
}

} // namespace
