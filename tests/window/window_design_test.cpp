// The window against its design: every control where it belongs, with its
// captions, limits, lists and focus order. The components the window was
// drawn with are written out here (where each sits, in which order the
// focus visits them); what a setting's control shows and accepts comes from
// the device's memory map and the window's texts, for every setting of the
// table, reached through settingControl().
#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "image/image_layout.h"
#include "image/setting_shown.h"
#include "shell/shell.h"
#include "window_fixture.h"
#include "window_texts.h"

using namespace brenvola;

namespace {

// Where Verdana is missing, its substitute (DejaVu Sans Bold on Debian) runs
// up to 2 pixels wider than the designed label widths at 11 and 13 pixels; a
// label may grow by at most 3.
constexpr int FontSubstitutionMargin = 3;

// The labels as drawn, in creation order; each one's text is in
// window_texts.json under Label.
struct LabelRow {
    const char* name;
    int left, top, width, height;
    bool hidden;
    const char* buddy;
};

const LabelRow LabelTable[] = {
    {"LabelSevers", 34, 8, 75, 13, false, nullptr},
    {"LabelServdns", 8, 138, 90, 13, false, "EditDns"},
    {"LabelTempoIlive", 8, 165, 304, 13, false, "EditIlive"},
    {"LabelPin", 8, 222, 24, 13, true, "EditPin"},
    {"LabelApn", 104, 223, 29, 13, false, "EditApn"},
    {"LabelUsr", 226, 222, 54, 13, false, "EditUser"},
    {"LabelSenha", 322, 222, 44, 13, false, "EditSenha"},
    {"LabelPorta", 360, 8, 39, 13, false, nullptr},
    {"Labeln1", 8, 30, 8, 13, false, "EditServ0"},
    {"LabelChip", 8, 199, 32, 13, false, nullptr},
    {"LabelModo", 8, 331, 38, 13, false, "ComboBoxPgm"},
    {"LabelSaida", 8, 309, 70, 13, false, nullptr},
    {"Labele1", 237, 331, 8, 13, false, "ComboBoxE1"},
    {"LabelEntrada", 254, 309, 62, 13, false, nullptr},
    {"LabelTempoPgm", 8, 358, 138, 13, false, "EditTempoPgm"},
    {"Labeln2", 8, 57, 8, 13, false, "EditServ1"},
    {"Labeln3", 8, 84, 8, 13, false, "EditServ2"},
    {"Labeln4", 8, 111, 8, 13, false, "EditServ3"},
    {"Labele2", 237, 358, 8, 13, false, "ComboBoxE2"},
    {"Label1", 176, 199, 44, 13, true, "ComboBoxBand"},
    {"LabelRev", 110, 400, 27, 16, false, nullptr},
};

// Picks the branch of the switch in the control test, and with it the class the control must cast
// to and the columns that are compared.
enum Kind { Edit, List, Button, Check };

// The controls as drawn, in focus order: where each sits and what it shows
// before the image fills it (a list's text and item; a button's caption is
// in window_texts.json under Button, an edit starts empty).
struct ControlRow {
    const char* name;
    Kind kind;
    int left, top, width, height;
    bool hidden;
    const char* listText;
    int itemIndex;
};

namespace Items = WindowText::List;

// clang-format off
const ControlRow ControlTable[] = {
    {"EditServ0",    Edit,   34,  27,  320, 21, false, nullptr, -1},
    {"EditServ1",    Edit,   34,  54,  320, 21, false, nullptr, -1},
    {"EditServ2",    Edit,   34,  81,  320, 21, false, nullptr, -1},
    {"EditPort0",    Edit,   360, 27,  52,  21, false, nullptr, -1},
    {"EditPort1",    Edit,   360, 54,  52,  21, false, nullptr, -1},
    {"EditPort2",    Edit,   360, 81,  52,  21, false, nullptr, -1},
    {"EditServ3",    Edit,   34,  108, 320, 21, false, nullptr, -1},
    {"EditPort3",    Edit,   360, 108, 52,  21, false, nullptr, -1},
    {"EditPin",      Edit,   8,   241, 90,  21, true,  nullptr, -1},
    {"EditApn",      Edit,   104, 241, 116, 21, false, nullptr, -1},
    {"EditUser",     Edit,   226, 241, 90,  21, false, nullptr, -1},
    {"EditSenha",    Edit,   322, 241, 90,  21, false, nullptr, -1},
    {"EditDns",      Edit,   254, 135, 158, 21, false, nullptr, -1},
    {"EditIlive",    Edit,   360, 162, 52,  21, false, nullptr, -1},
    {"ButtonSalvar", Button, 254, 391, 158, 25, false, nullptr, -1},
    {"ComboBoxPgm",  List,   110, 328, 90,  21, false, Items::Pgm[0],   -1},
    {"ComboBoxE1",   List,   254, 328, 158, 21, false, Items::Input[0], 0},
    {"ComboBoxE2",   List,   254, 355, 158, 21, false, Items::Input[0], 0},
    {"EditTempoPgm", Edit,   148, 355, 52,  21, false, nullptr, -1},
    {"ButtonVerLog", Button, 8,   391, 75,  25, false, nullptr, -1},
    {"ComboBoxBand", List,   226, 195, 186, 21, true,  "PGSM",  -1},
    {"CheckMode",    Check,  12,  278, 97,  17, false, nullptr, -1},
};
// clang-format on

const LabelRow* LabelRowOf(const QString& name) {
    for (const LabelRow& row : LabelTable) {
        if (name == QLatin1String(row.name)) {
            return &row;
        }
    }
    return nullptr;
}

const ControlRow* ControlRowOf(const QString& name) {
    for (const ControlRow& row : ControlTable) {
        if (name == QLatin1String(row.name)) {
            return &row;
        }
    }
    return nullptr;
}

// The kind of control a setting's encoding asks for.
Kind KindOf(Stored stored) {
    switch (stored) {
    case Stored::Text:
    case Stored::Word:
        return Edit;
    case Stored::ListPosition:
        return List;
    case Stored::Flag:
        break;
    }
    return Check;
}

Kind KindOf(QWidget* control) {
    if (qobject_cast<TEdit*>(control)) {
        return Edit;
    }
    if (qobject_cast<TComboBox*>(control)) {
        return List;
    }
    return qobject_cast<QCheckBox*>(control) ? Check : Button;
}

template <std::size_t N> QStringList KeysOf(const WindowText::NamedText (&group)[N]) {
    QStringList keys;
    for (const WindowText::NamedText& entry : group) {
        keys << QString::fromUtf8(entry.key);
    }
    return keys;
}

QStringList NamesOf(const QList<QWidget*>& widgets) {
    QStringList names;
    for (const QWidget* widget : widgets) {
        names << widget->objectName();
    }
    return names;
}

QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The window as designed, before any setting fills it: the image cannot be
// loaded (a folder stands where the file should be, which fails for root
// too), so the creation handler stops at once after its message.
class DesignedWindowTest : public WindowTest {
protected:
    void SetUp() override {
        // Comes first because it creates the folder in which the next step makes the obstacle.
        WindowTest::SetUp();
        ASSERT_TRUE(
            QDir(QString::fromStdString(folder_->path())).mkdir(QStringLiteral("BRENVOLA.E2P")));
        // The obstacle must already be in place here, since the load is tried while the window is
        // being created.
        Open();
        ASSERT_TRUE(CloseRequested()) << "the failed load asks for the close";
        // Exactly one box may have appeared. The check also protects front() below from an empty
        // list, and a fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(boxes_->seen().size(), 1u);
        loadMessage_ = boxes_->seen().front();
    }

    // Kept from SetUp for the failed load test, which compares its text and title.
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

// The window's class names these components, in its declaration order.
#define NAMED(member)                                                                              \
    { #member, window.member }
TEST_F(DesignedWindowTest, EveryComponentTheClassNamesIsThereUnderItsName) {
    TFormVisual& window = form();
    const std::pair<const char*, QObject*> members[] = {
        NAMED(LabelSevers),  NAMED(LabelServdns),  NAMED(LabelTempoIlive), NAMED(LabelPin),
        NAMED(LabelApn),     NAMED(LabelUsr),      NAMED(LabelSenha),      NAMED(EditServ0),
        NAMED(EditServ1),    NAMED(EditServ2),     NAMED(EditPort0),       NAMED(EditPort1),
        NAMED(EditPort2),    NAMED(EditServ3),     NAMED(EditPort3),       NAMED(EditPin),
        NAMED(EditApn),      NAMED(EditUser),      NAMED(EditSenha),       NAMED(EditDns),
        NAMED(EditIlive),    NAMED(ButtonSalvar),  NAMED(LabelPorta),      NAMED(Labeln1),
        NAMED(LabelChip),    NAMED(ComboBoxPgm),   NAMED(LabelModo),       NAMED(LabelSaida),
        NAMED(Labele1),      NAMED(LabelEntrada),  NAMED(ComboBoxE1),      NAMED(ComboBoxE2),
        NAMED(EditTempoPgm), NAMED(LabelTempoPgm), NAMED(Labeln2),         NAMED(Labeln3),
        NAMED(Labeln4),      NAMED(Labele2),       NAMED(TimerRemove),     NAMED(ButtonVerLog),
        NAMED(Label1),       NAMED(ComboBoxBand),  NAMED(LabelRev),        NAMED(CheckMode),
    };
    for (const auto& [name, member] : members) {
        SCOPED_TRACE(name);
        ASSERT_NE(member, nullptr) << "the member is null: a control of another kind";
        EXPECT_EQ(member->objectName(), name);
        EXPECT_EQ(member->parent(), &window);
    }
    EXPECT_EQ(window.findChildren<QTimer*>(Qt::FindDirectChildrenOnly).size(), 1);
}
#undef NAMED

// Every label and button has its text in window_texts.json, every setting
// of the device's memory map its control, of the kind its encoding asks for,
// and the window has nothing else.
TEST_F(DesignedWindowTest, EveryLabelButtonAndSettingHasItsComponentAndNothingElse) {
    TFormVisual& window = form();
    const auto children = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QList<QWidget*> labels, buttons, others;
    for (QWidget* child : children) {
        if (qobject_cast<QLabel*>(child)) {
            labels << child;
        } else if (qobject_cast<QPushButton*>(child)) {
            buttons << child;
        } else {
            others << child;
        }
    }
    EXPECT_EQ(Sorted(NamesOf(labels)), Sorted(KeysOf(WindowText::All::Label)))
        << "tests/support/window_texts.json: give every label its text under Label";
    EXPECT_EQ(Sorted(NamesOf(buttons)), Sorted(KeysOf(WindowText::All::Button)))
        << "tests/support/window_texts.json: give every button its caption under Button";

    QStringList settingControls;
    for (const DeviceSetting& setting : DeviceSettings) {
        SCOPED_TRACE(setting.name);
        const std::optional<SettingId> id = FindSetting(setting.name);
        ASSERT_TRUE(id.has_value()) << "no setting of the table is named so";
        QWidget* control = window.settingControl(*id);
        ASSERT_NE(control, nullptr)
            << "window/visual_design.cpp: give " << setting.name << " its row in Controls";
        EXPECT_EQ(control->parentWidget(), &window);
        EXPECT_EQ(KindOf(control), KindOf(setting.stored)) << control->objectName().toStdString();
        settingControls << control->objectName();
    }
    EXPECT_EQ(Sorted(NamesOf(others)), Sorted(settingControls))
        << "every control but the buttons holds a setting of "
           "tests/support/device_memory.json, each its own";
}

TEST_F(DesignedWindowTest, LabelsSitWhereDesignedWithTheirCaptions) {
    for (QLabel* label : form().findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const std::string name = label->objectName().toStdString();
        SCOPED_TRACE(name);
        const char* text = TextUnder(WindowText::All::Label, name);
        ASSERT_NE(text, nullptr) << "tests/support/window_texts.json: give " << name
                                 << " its text under Label";
        EXPECT_EQ(label->text(), Text(text));
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
        // Never cutting the caption.
        EXPECT_GE(label->width(), label->sizeHint().width());
        const LabelRow* row = LabelRowOf(label->objectName());
        if (row == nullptr) {
            // A label drawn since stands beside the control of its setting.
            ASSERT_NE(label->buddy(), nullptr) << "a label of its own needs a row in LabelTable";
            continue;
        }
        EXPECT_EQ(label->pos(), QPoint(row->left, row->top));
        EXPECT_EQ(label->height(), row->height);
        // Sized to the text: as designed, or wider by no more than the font
        // substitution margin.
        EXPECT_GE(label->width(), row->width);
        EXPECT_LE(label->width(), row->width + FontSubstitutionMargin);
        EXPECT_EQ(label->isHidden(), row->hidden);
        QWidget* buddy = row->buddy ? form().findChild<QWidget*>(row->buddy) : nullptr;
        EXPECT_EQ(label->buddy(), buddy);
    }
}

// What a setting's control shows and accepts, for every setting: its
// caption, and a field's length and digits-only rule (ExpectedFieldOf); a
// list's items are the captions of the settings table, whose own test holds
// them written out (image.ImageLayoutTable).
TEST_F(DesignedWindowTest, ControlsSitWhereDesignedWithTheirSettings) {
    for (const DeviceSetting& setting : DeviceSettings) {
        SCOPED_TRACE(setting.name);
        const ExpectedField expected = ExpectedFieldOf(setting);
        ASSERT_NE(expected.caption, nullptr) << "tests/support/window_texts.json: give "
                                             << setting.name << " its caption under Caption";
        const SettingId id = *FindSetting(setting.name);
        QWidget* control = form().settingControl(id);
        ASSERT_NE(control, nullptr)
            << "window/visual_design.cpp: give " << setting.name << " its row in Controls";
        EXPECT_EQ(control->accessibleName(), Text(expected.caption));
        if (auto* edit = qobject_cast<TEdit*>(control)) {
            EXPECT_EQ(edit->text(), "");
            EXPECT_EQ(edit->maxLength(), expected.maxLength);
            EXPECT_EQ(edit->numbersOnly(), expected.digitsOnly);
            EXPECT_EQ(edit->echoMode() == QLineEdit::Password, control == form().EditSenha)
                << "only the password is masked";
        } else if (auto* list = qobject_cast<TComboBox*>(control)) {
            QStringList items, captions;
            for (int i = 0; i < list->count(); ++i) {
                items << list->itemText(i);
            }
            for (const std::string& caption : ListCaptions(id)) {
                captions << QString::fromStdString(caption);
            }
            EXPECT_EQ(items, captions);
            EXPECT_TRUE(list->isEditable());
            EXPECT_EQ(list->maxVisibleItems(), 8);
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            EXPECT_EQ(check->text(), Text(expected.caption));
            EXPECT_TRUE(check->isChecked());
        }
    }
    for (const ControlRow& row : ControlTable) {
        SCOPED_TRACE(row.name);
        auto* control = form().findChild<QWidget*>(row.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(KindOf(control), row.kind);
        EXPECT_EQ(control->geometry(), QRect(row.left, row.top, row.width, row.height));
        EXPECT_EQ(control->isHidden(), row.hidden);
        EXPECT_TRUE(control->focusPolicy() & Qt::TabFocus);
        if (auto* list = qobject_cast<TComboBox*>(control)) {
            EXPECT_EQ(list->itemIndex(), row.itemIndex);
            EXPECT_EQ(list->currentText(), Text(row.listText));
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            const char* caption = TextUnder(WindowText::All::Button, row.name);
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(button->text(), Text(caption));
            EXPECT_EQ(button->accessibleName(), Text(caption));
            EXPECT_FALSE(button->isDefault());
        }
    }
}

// Whatever the design adds keeps inside the window and clear of the rest:
// no two components overlap (a label as wide as its text).
TEST_F(DesignedWindowTest, EveryComponentLiesInsideTheWindowAndOverlapsNoOther) {
    const auto children = form().findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const auto area = [](QWidget* widget) {
        QRect rect = widget->geometry();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            rect.setWidth(label->sizeHint().width());
        }
        return rect;
    };
    for (int i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(children[i]->objectName().toStdString());
        EXPECT_TRUE(form().rect().contains(children[i]->geometry()));
        for (int j = i + 1; j < children.size(); ++j) {
            EXPECT_FALSE(area(children[i]).intersects(area(children[j])))
                << "overlaps " << children[j]->objectName().toStdString();
        }
    }
}

TEST_F(DesignedWindowTest, EveryControlButTheRevisionMarkUsesTheWindowFont) {
    const QFont font = form().font();
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_TRUE(font.bold());
    // family() returns the family that was asked for, not the one the system found, so this holds
    // even where Verdana is substituted.
    EXPECT_EQ(font.family(), "Verdana");
    for (QWidget* child : form().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(child->objectName().toStdString());
        // The revision mark has a larger font of its own, checked below.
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
    // The color group is named because the palette of a disabled widget otherwise answers with its
    // disabled colors.
    EXPECT_EQ(form().LabelRev->palette().color(QPalette::Active, QPalette::WindowText),
              QColor(Qt::green));
}

TEST_F(DesignedWindowTest, TimerIsStoppedWithAPeriodOfOneSecond) {
    // The failed load leaves the timer stopped, yet its interval is already set.
    EXPECT_FALSE(form().TimerRemove->isActive());
    EXPECT_EQ(form().TimerRemove->interval(), 1000);
}

TEST_F(DesignedWindowTest, FailedLoadShowsItsMessageWhileTheWindowIsBeingCreated) {
    EXPECT_EQ(loadMessage_.text, Shown::OpenFailed);
    EXPECT_EQ(loadMessage_.title, Shown::Title);
    // The message was captured in SetUp, and the window has still not been shown, so the box came
    // before it.
    EXPECT_FALSE(form().isVisible());
}

// The focus chain, every control of the window once, from the first field:
// hidden controls keep their place in it.
QStringList FocusChain(TFormVisual& window) {
    QStringList chain;
    QWidget* w = window.EditServ0;
    do {
        if (w->parentWidget() == &window && (w->focusPolicy() & Qt::TabFocus) &&
            !chain.contains(w->objectName())) {
            chain << w->objectName();
        }
        w = w->nextInFocusChain();
    } while (w != window.EditServ0);
    return chain;
}

// The controls the window was drawn with, in ControlTable's order, as they
// come in a chain of names.
QStringList DrawnOnly(const QStringList& chain) {
    QStringList drawn;
    for (const QString& name : chain) {
        if (ControlRowOf(name) != nullptr) {
            drawn << name;
        }
    }
    return drawn;
}

TEST_F(DesignedWindowTest, FocusChainHoldsEveryControlInTheDesignedOrder) {
    QStringList designed;
    for (const ControlRow& row : ControlTable) {
        designed << row.name;
    }
    const QStringList chain = FocusChain(form());
    EXPECT_EQ(DrawnOnly(chain), designed);
    QStringList controls;
    for (QWidget* child : form().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->focusPolicy() & Qt::TabFocus) {
            controls << child->objectName();
        }
    }
    EXPECT_EQ(Sorted(chain), Sorted(controls)) << "every control takes the focus, once";
}

TEST_F(WindowTest, FocusStartsOnTheFirstFieldAndTabFollowsTheDesignedOrder) {
    TFormVisual& window = Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.EditServ0->hasFocus(); }, 2000));
    QStringList forward;
    for (const QString& name : FocusChain(window)) {
        if (window.findChild<QWidget*>(name)->isVisible()) {
            forward << name;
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
    QStringList designed;
    for (const ControlRow& row : ControlTable) {
        if (!row.hidden) {
            designed << row.name;
        }
    }
    designed << designed.first();
    EXPECT_EQ(DrawnOnly(seen), designed);

    QStringList back{focused()};
    for (int i = 1; i < forward.size() + 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back << focused();
    }
    QStringList reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(back, reversed);
}

TEST_F(DesignedWindowTest, ScreenReaderNamesEveryControlAndEveryLabelsBuddy) {
    for (QWidget* child : form().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!(child->focusPolicy() & Qt::TabFocus)) {
            continue;
        }
        const std::string name = child->objectName().toStdString();
        SCOPED_TRACE(name);
        // A button by its caption, a setting's control by the setting's.
        const char* expected = TextUnder(WindowText::All::Button, name);
        for (const DeviceSetting& setting : DeviceSettings) {
            if (form().settingControl(*FindSetting(setting.name)) == child) {
                expected = TextUnder(WindowText::All::Caption, setting.name);
            }
        }
        ASSERT_NE(expected, nullptr) << "tests/support/window_texts.json: give its setting's "
                                        "caption under Caption, or a button's under Button";
        QWidget* widget = child;
        // Qt names a list after its value on this platform; its text field,
        // where the user types, carries the name.
        if (auto* list = qobject_cast<TComboBox*>(widget)) {
            widget = list->lineEdit();
        }
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->text(QAccessible::Name), Text(expected));
    }
    for (QLabel* label : form().findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->buddy()) {
            continue;
        }
        SCOPED_TRACE(label->objectName().toStdString());
        QAccessibleInterface* labelled = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(labelled, nullptr);
        const auto relations = labelled->relations(QAccessible::Labelled);
        ASSERT_EQ(relations.size(), 1);
        EXPECT_EQ(relations.first().first->object(), label->buddy());
    }
}
