// The window against its design: every control where it belongs, with its
// captions, limits, lists and focus order.
#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "image/image_layout.h"
#include "shell/shell.h"
#include "window_fixture.h"
#include "window_texts.h"

using namespace brenvola;

namespace {

// Where Verdana is missing, its substitute (DejaVu Sans Bold on Debian) runs
// up to 2 pixels wider than the designed label widths at 11 and 13 pixels; a
// label may grow by at most 3.
constexpr int FontSubstitutionMargin = 3;

struct LabelRow {
    const char* name;
    int left, top, width, height;
    const char* caption;
    bool hidden;
    const char* buddy;
};

namespace L = WindowText::Label;
namespace C = WindowText::Caption;
namespace B = WindowText::Button;

const LabelRow LabelTable[] = {
    {"LabelSevers", 34, 8, 75, 13, L::LabelSevers, false, nullptr},
    {"LabelServdns", 8, 138, 90, 13, L::LabelServdns, false, "EditDns"},
    {"LabelTempoIlive", 8, 165, 304, 13, L::LabelTempoIlive, false, "EditIlive"},
    {"LabelPin", 8, 222, 24, 13, L::LabelPin, true, "EditPin"},
    {"LabelApn", 104, 223, 29, 13, L::LabelApn, false, "EditApn"},
    {"LabelUsr", 226, 222, 54, 13, L::LabelUsr, false, "EditUser"},
    {"LabelSenha", 322, 222, 44, 13, L::LabelSenha, false, "EditSenha"},
    {"LabelPorta", 360, 8, 39, 13, L::LabelPorta, false, nullptr},
    {"Labeln1", 8, 30, 8, 13, L::Labeln1, false, "EditServ0"},
    {"LabelChip", 8, 199, 32, 13, L::LabelChip, false, nullptr},
    {"LabelModo", 8, 331, 38, 13, L::LabelModo, false, "ComboBoxPgm"},
    {"LabelSaida", 8, 309, 70, 13, L::LabelSaida, false, nullptr},
    {"Labele1", 237, 331, 8, 13, L::Labele1, false, "ComboBoxE1"},
    {"LabelEntrada", 254, 309, 62, 13, L::LabelEntrada, false, nullptr},
    {"LabelTempoPgm", 8, 358, 138, 13, L::LabelTempoPgm, false, "EditTempoPgm"},
    {"Labeln2", 8, 57, 8, 13, L::Labeln2, false, "EditServ1"},
    {"Labeln3", 8, 84, 8, 13, L::Labeln3, false, "EditServ2"},
    {"Labeln4", 8, 111, 8, 13, L::Labeln4, false, "EditServ3"},
    {"Labele2", 237, 358, 8, 13, L::Labele2, false, "ComboBoxE2"},
    {"Label1", 176, 199, 44, 13, L::Label1, true, "ComboBoxBand"},
    {"LabelRev", 110, 400, 27, 16, L::LabelRev, false, nullptr},
};

enum Kind { Edit, List, Button, Check };

struct ControlRow {
    const char* name;
    Kind kind;
    int left, top, width, height;
    const char* content; // caption, or the text shown before the image fills it
    int maxLength;
    bool digitsOnly, hidden;
    QStringList items;
    int itemIndex;
    const char* accessibleName;
};

// A list's items are the captions of the settings table, whose own test
// holds them written out (image.ImageLayoutTable); the window must show
// exactly those.
QStringList CaptionsOf(SettingId id) {
    QStringList captions;
    for (const char* const* item = LayoutOf(id).items; *item != nullptr; ++item) {
        captions << QString::fromUtf8(*item);
    }
    return captions;
}

const QStringList Pgm = CaptionsOf(SettingId::Pgm);
const QStringList Input1 = CaptionsOf(SettingId::E1);
const QStringList Input2 = CaptionsOf(SettingId::E2);
const QStringList Bands = CaptionsOf(SettingId::Band);

// In focus order.
const ControlRow ControlTable[] = {
    {"EditServ0", Edit, 34, 27, 320, 21, "", 40, false, false, {}, -1, C::Serv0},
    {"EditServ1", Edit, 34, 54, 320, 21, "", 40, false, false, {}, -1, C::Serv1},
    {"EditServ2", Edit, 34, 81, 320, 21, "", 40, false, false, {}, -1, C::Serv2},
    {"EditPort0", Edit, 360, 27, 52, 21, "", 5, true, false, {}, -1, C::Port0},
    {"EditPort1", Edit, 360, 54, 52, 21, "", 5, true, false, {}, -1, C::Port1},
    {"EditPort2", Edit, 360, 81, 52, 21, "", 5, true, false, {}, -1, C::Port2},
    {"EditServ3", Edit, 34, 108, 320, 21, "", 40, false, false, {}, -1, C::Serv3},
    {"EditPort3", Edit, 360, 108, 52, 21, "", 5, true, false, {}, -1, C::Port3},
    {"EditPin", Edit, 8, 241, 90, 21, "", 4, true, true, {}, -1, C::Pin},
    {"EditApn", Edit, 104, 241, 116, 21, "", 30, false, false, {}, -1, C::Apn},
    {"EditUser", Edit, 226, 241, 90, 21, "", 15, false, false, {}, -1, C::User},
    {"EditSenha", Edit, 322, 241, 90, 21, "", 15, false, false, {}, -1, C::Senha},
    {"EditDns", Edit, 254, 135, 158, 21, "", 15, false, false, {}, -1, C::Dns},
    {"EditIlive", Edit, 360, 162, 52, 21, "", 2, true, false, {}, -1, C::Ilive},
    {"ButtonSalvar",
     Button,
     254,
     391,
     158,
     25,
     B::ButtonSalvar,
     0,
     false,
     false,
     {},
     -1,
     B::ButtonSalvar},
    {"ComboBoxPgm", List, 110, 328, 90, 21, WindowText::List::Pgm[0], 0, false, false, Pgm, -1,
     C::Pgm},
    {"ComboBoxE1", List, 254, 328, 158, 21, WindowText::List::Input[0], 0, false, false, Input1, 0,
     C::E1},
    {"ComboBoxE2", List, 254, 355, 158, 21, WindowText::List::Input[0], 0, false, false, Input2, 0,
     C::E2},
    {"EditTempoPgm", Edit, 148, 355, 52, 21, "", 3, true, false, {}, -1, C::TempoPgm},
    {"ButtonVerLog",
     Button,
     8,
     391,
     75,
     25,
     B::ButtonVerLog,
     0,
     false,
     false,
     {},
     -1,
     B::ButtonVerLog},
    {"ComboBoxBand", List, 226, 195, 186, 21, "PGSM", 0, false, true, Bands, -1, C::Band},
    {"CheckMode", Check, 12, 278, 97, 17, C::Mode, 0, false, false, {}, -1, C::Mode},
};

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The window as designed, before any setting fills it: the image cannot be
// loaded (a folder stands where the file should be, which fails for root
// too), so the creation handler stops at once after its message.
class DesignedWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(
            QDir(QString::fromStdString(folder_->path())).mkdir(QStringLiteral("BRENVOLA.E2P")));
        Open();
        ASSERT_TRUE(CloseRequested()) << "the failed load asks for the close";
        ASSERT_EQ(boxes_->seen().size(), 1u);
        loadMessage_ = boxes_->seen().front();
    }

    SeenBox loadMessage_;
};

} // namespace

TEST_F(DesignedWindowTest, WindowHasItsTitleFixedSizeAndTitleBarButtons) {
    TFormVisual& window = form();
    EXPECT_EQ(FormVisual, &window);
    EXPECT_EQ(window.objectName(), "FormVisual");
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8(WindowText::Window::Title));
    EXPECT_EQ(window.size(), QSize(420, 446));
    EXPECT_EQ(window.minimumSize(), QSize(420, 446));
    EXPECT_EQ(window.maximumSize(), QSize(420, 446));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Window));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(window.windowIcon().pixmap(32, 32).isNull()) << "the icon needs no image plugin";
}

TEST_F(DesignedWindowTest, HasFortyFourComponentsEachUnderItsName) {
    TFormVisual& window = form();
    EXPECT_EQ(window.findChildren<QLabel*>(Qt::FindDirectChildrenOnly).size(), 21);
    EXPECT_EQ(window.findChildren<TEdit*>(Qt::FindDirectChildrenOnly).size(), 15);
    EXPECT_EQ(window.findChildren<TComboBox*>(Qt::FindDirectChildrenOnly).size(), 4);
    EXPECT_EQ(window.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly).size(), 2);
    EXPECT_EQ(window.findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(window.findChildren<QTimer*>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(window.findChild<QObject*>("LabelRev"), window.LabelRev);
    EXPECT_EQ(window.findChild<QObject*>("EditServ0"), window.EditServ0);
    EXPECT_EQ(window.findChild<QObject*>("TimerRemove"), window.TimerRemove);
}

TEST_F(DesignedWindowTest, LabelsSitWhereDesignedWithTheirCaptions) {
    for (const LabelRow& row : LabelTable) {
        SCOPED_TRACE(row.name);
        auto* label = form().findChild<QLabel*>(row.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), Text(row.caption));
        EXPECT_EQ(label->pos(), QPoint(row.left, row.top));
        EXPECT_EQ(label->height(), row.height);
        // Sized to the text: as designed, or wider by no more than the font
        // substitution margin, and never cutting the caption.
        EXPECT_GE(label->width(), row.width);
        EXPECT_LE(label->width(), row.width + FontSubstitutionMargin);
        EXPECT_GE(label->width(), label->sizeHint().width());
        EXPECT_EQ(label->isHidden(), row.hidden);
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
        QWidget* buddy = row.buddy ? form().findChild<QWidget*>(row.buddy) : nullptr;
        EXPECT_EQ(label->buddy(), buddy);
    }
}

TEST_F(DesignedWindowTest, ControlsSitWhereDesignedWithTheirSettings) {
    for (const ControlRow& row : ControlTable) {
        SCOPED_TRACE(row.name);
        auto* control = form().findChild<QWidget*>(row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), QRect(row.left, row.top, row.width, row.height));
        EXPECT_EQ(control->isHidden(), row.hidden);
        EXPECT_EQ(control->accessibleName(), Text(row.accessibleName));
        EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus);
        switch (row.kind) {
        case Edit: {
            auto* edit = qobject_cast<TEdit*>(control);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), Text(row.content));
            EXPECT_EQ(edit->maxLength(), row.maxLength);
            EXPECT_EQ(edit->numbersOnly(), row.digitsOnly);
            break;
        }
        case List: {
            auto* list = qobject_cast<TComboBox*>(control);
            ASSERT_NE(list, nullptr);
            QStringList items;
            for (int i = 0; i < list->count(); ++i) {
                items << list->itemText(i);
            }
            EXPECT_EQ(items, row.items);
            EXPECT_EQ(list->itemIndex(), row.itemIndex);
            EXPECT_EQ(list->currentText(), Text(row.content));
            EXPECT_TRUE(list->isEditable());
            EXPECT_EQ(list->maxVisibleItems(), 8);
            break;
        }
        case Button: {
            auto* button = qobject_cast<QPushButton*>(control);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(), Text(row.content));
            EXPECT_FALSE(button->isDefault());
            break;
        }
        case Check: {
            auto* check = qobject_cast<QCheckBox*>(control);
            ASSERT_NE(check, nullptr);
            EXPECT_EQ(check->text(), Text(row.content));
            EXPECT_TRUE(check->isChecked());
            break;
        }
        }
    }
    EXPECT_EQ(form().EditSenha->echoMode(), QLineEdit::Password);
}

TEST_F(DesignedWindowTest, EveryControlButTheRevisionMarkUsesTheWindowFont) {
    const QFont font = form().font();
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.family(), "Verdana");
    for (QWidget* child : form().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(child->objectName().toStdString());
        if (child == form().LabelRev) {
            continue;
        }
        EXPECT_EQ(child->font(), font);
    }
    const QFont rev = form().LabelRev->font();
    EXPECT_EQ(rev.family(), "Verdana");
    EXPECT_EQ(rev.pixelSize(), 13);
    EXPECT_TRUE(rev.bold());
    EXPECT_FALSE(form().LabelRev->isEnabled());
    EXPECT_EQ(form().LabelRev->palette().color(QPalette::Active, QPalette::WindowText),
              QColor(Qt::green));
}

TEST_F(DesignedWindowTest, TimerIsStoppedWithAPeriodOfOneSecond) {
    EXPECT_FALSE(form().TimerRemove->isActive());
    EXPECT_EQ(form().TimerRemove->interval(), 1000);
}

TEST_F(DesignedWindowTest, FailedLoadShowsItsMessageWhileTheWindowIsBeingCreated) {
    EXPECT_EQ(loadMessage_.text, Shown::OpenFailed);
    EXPECT_EQ(loadMessage_.title, Shown::Title);
    EXPECT_FALSE(form().isVisible());
}

TEST_F(WindowTest, FocusStartsOnTheFirstFieldAndTabFollowsTheDesignedOrder) {
    TFormVisual& window = Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.EditServ0->hasFocus(); }, 2000));
    QStringList forward;
    for (const ControlRow& row : ControlTable) {
        QWidget* control = window.findChild<QWidget*>(row.name);
        if (control->isVisible()) {
            forward << row.name;
        }
    }
    ASSERT_FALSE(forward.contains("EditPin"));
    ASSERT_FALSE(forward.contains("ComboBoxBand"));

    auto focused = [&] {
        QWidget* w = QApplication::focusWidget();
        while (w && w->parentWidget() != &window) {
            w = w->parentWidget();
        }
        return w ? w->objectName() : QString();
    };
    QStringList seen{focused()};
    for (int i = 1; i < forward.size() + 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << focused();
    }
    QStringList expected = forward;
    expected << forward.first(); // wraps round
    EXPECT_EQ(seen, expected);

    QStringList back{focused()};
    for (int i = 1; i < forward.size() + 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back << focused();
    }
    QStringList reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(back, reversed);
}

TEST_F(DesignedWindowTest, ScreenReaderNamesEveryControlAndEveryLabelsBuddy) {
    for (const ControlRow& row : ControlTable) {
        SCOPED_TRACE(row.name);
        QWidget* widget = form().findChild<QWidget*>(row.name);
        // Qt names a list after its value on this platform; its text field,
        // where the user types, carries the name.
        if (auto* list = qobject_cast<TComboBox*>(widget)) {
            widget = list->lineEdit();
        }
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->text(QAccessible::Name), Text(row.accessibleName));
    }
    for (const LabelRow& row : LabelTable) {
        if (!row.buddy) {
            continue;
        }
        SCOPED_TRACE(row.name);
        QAccessibleInterface* label =
            QAccessible::queryAccessibleInterface(form().findChild<QWidget*>(row.name));
        ASSERT_NE(label, nullptr);
        const auto labelled = label->relations(QAccessible::Labelled);
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled.first().first->object()->objectName(), row.buddy);
    }
}
