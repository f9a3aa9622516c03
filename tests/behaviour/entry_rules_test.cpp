// The rules that keep typed entries within what the device takes, run when a
// field is left or a key is typed.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QtTest/QTest>
#include <vector>

#include "window_fixture.h"

namespace {

class EntryRulesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Open(ErasedImage());
    }

    TEdit* Port(int n) {
        TEdit* ports[] = {form().EditPort0, form().EditPort1, form().EditPort2, form().EditPort3};
        return ports[n];
    }
};

struct LeaveCase {
    const char* typed;
    const char* shown;
};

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
            EXPECT_NE(QApplication::focusWidget(), Port(n));
        }
    }
    EXPECT_TRUE(boxes_->seen().empty());
}

// The keep-alive interval and the relay time fall back to their defaults when
// left empty or zero; any other value stays as typed.
TEST_F(EntryRulesTest, KeepAliveAndRelayTimeFallBackWhenEmptyOrZero) {
    struct FieldCases {
        TEdit* field;
        std::vector<LeaveCase> cases;
    };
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

// Pasting gets any text past the digits-only filter; the rules then see it.
struct PastedCase {
    const char* name;
    const char* pasted;
    const char* shown;    // what the field holds afterwards
    bool conversionError; // the error box quoting the text
};

TEST_F(EntryRulesTest, PastedTextsInNumericFields) {
    const PastedCase cases[] = {
        {"port", "-5", "-5", false},      {"port", "abc", "abc", true},
        {"port", "9x", "9x", true},       {"port", "$FFFF", "$FFFF", false},
        {"keepalive", "ab", "ab", true},  {"keepalive", "x0", "10", false},
        {"keepalive", " 7", " 7", false}, {"relay", "z", "z", true},
        {"relay", "-0", "1", false},
    };
    for (const PastedCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " pasted \"" << c.pasted << "\"");
        TEdit* field = std::string(c.name) == "port"        ? form().EditPort3
                       : std::string(c.name) == "keepalive" ? form().EditIlive
                                                            : form().EditTempoPgm;
        boxes_->clear();
        PasteReplacing(field, c.pasted);
        ASSERT_EQ(field->text(), c.pasted) << "the paste did not reach the field";
        LeaveWithTab();
        EXPECT_EQ(field->text(), c.shown);
        if (c.conversionError) {
            ASSERT_EQ(boxes_->seen().size(), 1u);
            EXPECT_EQ(boxes_->seen()[0].text, Shown::NotAnInteger(c.pasted));
            EXPECT_EQ(boxes_->seen()[0].title, "Brenvola");
            EXPECT_EQ(boxes_->seen()[0].icon, QMessageBox::Critical);
        } else {
            EXPECT_TRUE(boxes_->seen().empty());
        }
    }
}

// Every numeric field reports pasted letters when it is left, and keeps them.
TEST_F(EntryRulesTest, PastedLettersInEveryNumericFieldAreReported) {
    TEdit* const fields[] = {Port(0), Port(1),          Port(2),
                             Port(3), form().EditIlive, form().EditTempoPgm};
    for (TEdit* field : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        boxes_->clear();
        PasteReplacing(field, "1a");
        LeaveWithTab();
        EXPECT_EQ(field->text(), "1a");
        EXPECT_EQ(boxes_->texts(), QStringList({Shown::NotAnInteger("1a")}));
    }
}

// A paste longer than a field is cut at the field's limit, which leaves room
// in the image for the text's zero byte.
TEST_F(EntryRulesTest, OverLongPasteIsCutAtTheFieldsLimit) {
    const struct {
        TEdit* field;
        int limit;
    } fields[] = {
        {form().EditServ0, 40}, {form().EditServ1, 40},   {form().EditServ2, 40},
        {form().EditServ3, 40}, {form().EditPort0, 5},    {form().EditPort1, 5},
        {form().EditPort2, 5},  {form().EditPort3, 5},    {form().EditDns, 15},
        {form().EditApn, 30},   {form().EditUser, 15},    {form().EditSenha, 15},
        {form().EditIlive, 2},  {form().EditTempoPgm, 3},
    };
    const QString longText(60, QLatin1Char('7'));
    for (const auto& f : fields) {
        SCOPED_TRACE(f.field->objectName().toStdString());
        PasteReplacing(f.field, longText);
        EXPECT_EQ(f.field->text(), QString(f.limit, QLatin1Char('7')));
    }
}

// The rule runs again each time the field is left, and the program goes on.
TEST_F(EntryRulesTest, ConversionErrorRepeatsOnEveryLeave) {
    PasteReplacing(form().EditPort0, "oops");
    LeaveWithTab();
    Type(form().EditPort0, "");
    LeaveWithTab();
    EXPECT_EQ(boxes_->texts(),
              QStringList({Shown::NotAnInteger("oops"), Shown::NotAnInteger("oops")}));
    PasteReplacing(form().EditPort0, "70000");
    LeaveWithTab();
    EXPECT_EQ(form().EditPort0->text(), "65535");
    EXPECT_EQ(boxes_->seen().size(), 2u);
}

TEST_F(EntryRulesTest, DnsFieldTakesOnlyDigitsAndFullStops) {
    TEdit* dns = form().EditDns;
    ClearField(dns);
    ASSERT_EQ(dns->text(), "");
    Type(dns, "a1b 9-,");
    TypeUnicode(dns, QStringLiteral(u"é€.Ω"));
    QTest::keyClick(dns, Qt::Key_Return);
    QTest::keyClick(dns, Qt::Key_Enter);
    Type(dns, "2.3");
    EXPECT_EQ(dns->text(), "19.2.3");
    QTest::keyClick(dns, Qt::Key_Backspace);
    QTest::keyClick(dns, Qt::Key_Backspace);
    EXPECT_EQ(dns->text(), "19.2");
    EXPECT_TRUE(boxes_->seen().empty());
}

TEST_F(EntryRulesTest, DnsFieldDoesNotFilterPastedText) {
    PasteReplacing(form().EditDns, "dns.example");
    EXPECT_EQ(form().EditDns->text(), "dns.example");
}

TEST_F(EntryRulesTest, RelayTimeShownOnlyForPulse) {
    TComboBox* mode = form().ComboBoxPgm;
    auto shown = [this] {
        EXPECT_EQ(form().LabelTempoPgm->isVisible(), form().EditTempoPgm->isVisible());
        return form().EditTempoPgm->isVisible();
    };
    ASSERT_TRUE(shown());
    Replace(form().EditTempoPgm, "25");

    struct Step {
        const char* typed;
        int index;
        bool relayTimeShown;
    };
    const Step steps[] = {{"r", 1, false}, {"P", 0, true}, {"R", 1, false}, {"x", -1, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        mode->setFocus(Qt::TabFocusReason);
        QTest::keyClick(mode, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(mode, s.typed);
        EXPECT_EQ(mode->itemIndex(), s.index);
        EXPECT_EQ(shown(), s.relayTimeShown);
    }

    // Picking from the list with the arrow keys works the same way.
    mode->setFocus(Qt::TabFocusReason);
    QTest::keyClick(mode, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(mode, "p");
    ASSERT_EQ(mode->itemIndex(), 0);
    QTest::keyClick(mode, Qt::Key_Down);
    EXPECT_EQ(mode->itemIndex(), 1);
    EXPECT_FALSE(shown());
    QTest::keyClick(mode, Qt::Key_Up);
    EXPECT_EQ(mode->itemIndex(), 0);
    EXPECT_TRUE(shown());

    EXPECT_EQ(form().EditTempoPgm->text(), "25") << "hiding keeps the relay time";
}

// A value loaded from the image is only corrected once the user has been in
// the field.
using LoadedValueTest = WindowTest;

TEST_F(LoadedValueTest, PortIsCappedOnlyAfterTheFieldIsLeft) {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Port1, "80000");
    TFormVisual& reopened = Open(image);
    EXPECT_EQ(reopened.EditPort1->text(), "80000");
    reopened.EditPort1->setFocus(Qt::TabFocusReason);
    LeaveWithTab();
    EXPECT_EQ(reopened.EditPort1->text(), "65535");
}

} // namespace
