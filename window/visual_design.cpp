// The design of the window: where every control sits, what it shows and
// what it accepts, at 96 pixels per inch.
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <optional>
#include <variant>

#include "image/image_layout.h"
#include "image/setting_rules.h"
#include "window/controls.h"
#include "window/unit_visual.h"

namespace brenvola {

namespace {

struct LabelDesign {
    TLabel* TFormVisual::*member; // nullptr: a label the window's class does not name
    const char* name;
    int left, top, width, height;
    const char* caption; // nullptr: the caption of the setting its buddy holds, and ":"
    bool hidden;
    const char* buddy; // the one control the label stands beside, if any
};

// Creation order of the labels. A label beside a setting's control reads
// as that setting's caption with a colon, except where a row gives its own
// text.
const LabelDesign Labels[] = {
    {&TFormVisual::LabelSevers, "LabelSevers", 34, 8, 75, 13, "Servidores:", false, nullptr},
    {&TFormVisual::LabelServdns, "LabelServdns", 8, 138, 90, 13, nullptr, false, "EditDns"},
    {&TFormVisual::LabelTempoIlive, "LabelTempoIlive", 8, 165, 304, 13, nullptr, false,
     "EditIlive"},
    {&TFormVisual::LabelPin, "LabelPin", 8, 222, 24, 13, nullptr, true, "EditPin"},
    {&TFormVisual::LabelApn, "LabelApn", 104, 223, 29, 13, nullptr, false, "EditApn"},
    {&TFormVisual::LabelUsr, "LabelUsr", 226, 222, 54, 13, nullptr, false, "EditUser"},
    {&TFormVisual::LabelSenha, "LabelSenha", 322, 222, 44, 13, nullptr, false, "EditSenha"},
    {&TFormVisual::LabelPorta, "LabelPorta", 360, 8, 39, 13, "Porta:", false, nullptr},
    {&TFormVisual::Labeln1, "Labeln1", 8, 30, 8, 13, "1", false, "EditServ0"},
    {&TFormVisual::LabelChip, "LabelChip", 8, 199, 32, 13, "Chip:", false, nullptr},
    // The window's own text, with an accent the caption "Modo" has not.
    {&TFormVisual::LabelModo, "LabelModo", 8, 331, 38, 13, "Módo:", false, "ComboBoxPgm"},
    {&TFormVisual::LabelSaida, "LabelSaida", 8, 309, 70, 13, "Saída relé:", false, nullptr},
    {&TFormVisual::Labele1, "Labele1", 237, 331, 8, 13, "1", false, "ComboBoxE1"},
    {&TFormVisual::LabelEntrada, "LabelEntrada", 254, 309, 62, 13, "Entradas:", false, nullptr},
    {&TFormVisual::LabelTempoPgm, "LabelTempoPgm", 8, 358, 138, 13, nullptr, false, "EditTempoPgm"},
    {&TFormVisual::Labeln2, "Labeln2", 8, 57, 8, 13, "2", false, "EditServ1"},
    {&TFormVisual::Labeln3, "Labeln3", 8, 84, 8, 13, "3", false, "EditServ2"},
    {&TFormVisual::Labeln4, "Labeln4", 8, 111, 8, 13, "4", false, "EditServ3"},
    {&TFormVisual::Labele2, "Labele2", 237, 358, 8, 13, "2", false, "ComboBoxE2"},
    {&TFormVisual::Label1, "Label1", 176, 199, 44, 13, nullptr, true, "ComboBoxBand"},
    {&TFormVisual::LabelRev, "LabelRev", 110, 400, 27, 16, "R01", false, nullptr},
};

// The window's member that names a control; none ({}) for a control of a
// setting that the window's class does not name, which settingControl()
// reaches.
using ControlMember =
    std::variant<std::monostate, TEdit * TFormVisual::*, TComboBox * TFormVisual::*,
                 TButton * TFormVisual::*, TCheckBox * TFormVisual::*>;

using S = SettingId;

namespace Flag {
enum : unsigned { None = 0, Hidden = 2, Masked = 4 };
}

// A control that holds a setting is of the kind its encoding asks for (a
// field for a text or a number, a list for a list position, the check box
// for a flag) and takes its caption, length, digits-only rule and a list's
// items from the setting; a control without a setting is a button.
struct ControlDesign {
    ControlMember member;
    const char* name;
    int left, top, width, height;
    // A button's caption, or the text a list shows while it selects no item;
    // nullptr elsewhere.
    const char* text;
    unsigned flags; // Flag values
    int itemIndex;  // lists only: the item selected at start, -1 for none
    std::optional<SettingId> setting;
};

// A button is named by its caption, a control that holds a setting by the
// setting's caption.
const char* AccessibleName(const ControlDesign& design) {
    return design.setting ? WindowCaption(*design.setting) : design.text;
}

// Creation order, which is also the focus order. A control that holds a
// setting takes its caption, length and digits-only rule from the setting.
const ControlDesign Controls[] = {
    {&TFormVisual::EditServ0, "EditServ0", 34, 27, 320, 21, nullptr, Flag::None, -1, S::Serv0},
    {&TFormVisual::EditServ1, "EditServ1", 34, 54, 320, 21, nullptr, Flag::None, -1, S::Serv1},
    {&TFormVisual::EditServ2, "EditServ2", 34, 81, 320, 21, nullptr, Flag::None, -1, S::Serv2},
    {&TFormVisual::EditPort0, "EditPort0", 360, 27, 52, 21, nullptr, Flag::None, -1, S::Port0},
    {&TFormVisual::EditPort1, "EditPort1", 360, 54, 52, 21, nullptr, Flag::None, -1, S::Port1},
    {&TFormVisual::EditPort2, "EditPort2", 360, 81, 52, 21, nullptr, Flag::None, -1, S::Port2},
    {&TFormVisual::EditServ3, "EditServ3", 34, 108, 320, 21, nullptr, Flag::None, -1, S::Serv3},
    {&TFormVisual::EditPort3, "EditPort3", 360, 108, 52, 21, nullptr, Flag::None, -1, S::Port3},
    {&TFormVisual::EditPin, "EditPin", 8, 241, 90, 21, nullptr, Flag::Hidden, -1, S::Pin},
    {&TFormVisual::EditApn, "EditApn", 104, 241, 116, 21, nullptr, Flag::None, -1, S::Apn},
    {&TFormVisual::EditUser, "EditUser", 226, 241, 90, 21, nullptr, Flag::None, -1, S::User},
    {&TFormVisual::EditSenha, "EditSenha", 322, 241, 90, 21, nullptr, Flag::Masked, -1, S::Senha},
    {&TFormVisual::EditDns, "EditDns", 254, 135, 158, 21, nullptr, Flag::None, -1, S::Dns},
    {&TFormVisual::EditIlive, "EditIlive", 360, 162, 52, 21, nullptr, Flag::None, -1, S::Ilive},
    {&TFormVisual::ButtonSalvar, "ButtonSalvar", 254, 391, 158, 25, "Salvar configuração",
     Flag::None, -1, std::nullopt},
    {&TFormVisual::ComboBoxPgm, "ComboBoxPgm", 110, 328, 90, 21, "Pulso", Flag::None, -1, S::Pgm},
    {&TFormVisual::ComboBoxE1, "ComboBoxE1", 254, 328, 158, 21, nullptr, Flag::None, 0, S::E1},
    {&TFormVisual::ComboBoxE2, "ComboBoxE2", 254, 355, 158, 21, nullptr, Flag::None, 0, S::E2},
    {&TFormVisual::EditTempoPgm, "EditTempoPgm", 148, 355, 52, 21, nullptr, Flag::None, -1,
     S::TempoPgm},
    {&TFormVisual::ButtonVerLog, "ButtonVerLog", 8, 391, 75, 25, "Ver Log", Flag::None, -1,
     std::nullopt},
    {&TFormVisual::ComboBoxBand, "ComboBoxBand", 226, 195, 186, 21, "PGSM", Flag::Hidden, -1,
     S::Band},
    {&TFormVisual::CheckMode, "CheckMode", 12, 278, 97, 17, nullptr, Flag::None, -1, S::Mode},
};

// One font object for the whole window; the controls inherit it. Verdana,
// or where the system lacks it a face that is there: a family the system
// does not have may fall to one in which the fields draw no text at all
// (a Wine prefix without Windows' fonts).
QString LabelCaption(const LabelDesign& design) {
    if (design.caption != nullptr) {
        return QString::fromUtf8(design.caption);
    }
    for (const ControlDesign& control : Controls) {
        if (design.buddy != nullptr && std::strcmp(control.name, design.buddy) == 0) {
            return QString::fromUtf8(WindowCaption(*control.setting)) + QLatin1Char(':');
        }
    }
    return {}; // unreachable: such a label always has a setting's control as buddy
}

QFont DesignFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Tahoma"), QStringLiteral("Arial")});
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

TEdit* MakeEdit(const ControlDesign& design, QWidget* parent) {
    auto* edit = new TEdit(parent);
    const SettingField& field = FieldOf(*design.setting);
    edit->setMaxLength(field.maxLength);
    edit->setNumbersOnly(field.digitsOnly);
    if (design.flags & Flag::Masked) {
        edit->setEchoMode(QLineEdit::Password);
    }
    return edit;
}

// A list shows the captions of the setting it holds.
TComboBox* MakeList(const ControlDesign& design, QWidget* parent) {
    auto* list = new TComboBox(parent);
    for (const char* const* item = LayoutOf(*design.setting).items; *item; ++item) {
        list->addItem(QString::fromUtf8(*item));
    }
    if (design.itemIndex >= 0) {
        list->setItemIndex(design.itemIndex);
    } else {
        list->setItemIndex(-1);
        list->setEditText(QString::fromUtf8(design.text));
    }
    return list;
}

QWidget* MakeControl(const ControlDesign& design, QWidget* parent) {
    if (!design.setting) {
        return new TButton(QString::fromUtf8(design.text), parent);
    }
    switch (LayoutOf(*design.setting).encoding) {
    case SettingEncoding::Text:
    case SettingEncoding::Word:
        return MakeEdit(design, parent);
    case SettingEncoding::ListPosition:
        return MakeList(design, parent);
    case SettingEncoding::Flag:
        break;
    }
    return new TCheckBox(QString::fromUtf8(WindowCaption(*design.setting)), parent);
}

} // namespace

void TFormVisual::buildDesign() {
    setWindowTitle(QStringLiteral("Configurador Gprs Ostrevin"));
    setFixedSize(420, 446);
    setFont(DesignFont(11));
    setWindowIcon(QIcon(QStringLiteral(":/brenvola/brenvola.png")));

    for (const LabelDesign& design : Labels) {
        auto* label = new TLabel(LabelCaption(design), this);
        label->setObjectName(QLatin1String(design.name));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Labels are sized to their text: the substitute font may run wider
        // than the designed width, and a label must never clip its caption.
        // DejaVu Sans Bold, Debian's stand-in for Verdana, runs at most 2
        // pixels wider; the design test allows a margin of 3.
        const int width = std::max(design.width, label->sizeHint().width());
        label->setGeometry(design.left, design.top, width, design.height);
        label->setHidden(design.hidden);
        if (design.member != nullptr) {
            this->*design.member = label;
        }
    }
    LabelRev->setFont(DesignFont(13));
    QPalette green = LabelRev->palette();
    green.setColor(QPalette::Active, QPalette::WindowText, Qt::green);
    green.setColor(QPalette::Inactive, QPalette::WindowText, Qt::green);
    LabelRev->setPalette(green);
    LabelRev->setEnabled(false); // drawn greyed, as a disabled label is
    LabelRev->resize(std::max(27, LabelRev->sizeHint().width()), 16);

    QWidget* previous = nullptr;
    for (const ControlDesign& design : Controls) {
        QWidget* control = MakeControl(design, this);
        // A member of another kind than the setting's control stays null,
        // which the window's tests see.
        std::visit(
            [&](auto member) {
                if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
                    using Control =
                        std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                    this->*member = qobject_cast<Control*>(control);
                }
            },
            design.member);
        if (design.setting) {
            settingControls_[static_cast<std::size_t>(*design.setting)] = control;
        }
        control->setObjectName(QLatin1String(design.name));
        control->setGeometry(design.left, design.top, design.width, design.height);
        control->setFocusPolicy(Qt::StrongFocus);
        control->setAccessibleName(QString::fromUtf8(AccessibleName(design)));
        // A list is read out by its text field, which a screen reader names
        // on its own.
        if (auto* list = qobject_cast<TComboBox*>(control)) {
            list->lineEdit()->setAccessibleName(control->accessibleName());
        }
        control->setHidden(design.flags & Flag::Hidden);
        if (previous) {
            setTabOrder(previous, control);
        }
        previous = control;
    }
    CheckMode->setChecked(true);
    // Enter presses the focused button, as it does on the desktop the window
    // was designed for; there is still no default button.
    ButtonSalvar->setAutoDefault(true);
    ButtonVerLog->setAutoDefault(true);

    for (const LabelDesign& design : Labels) {
        if (design.buddy) {
            auto* label =
                findChild<TLabel*>(QLatin1String(design.name), Qt::FindDirectChildrenOnly);
            label->setBuddy(findChild<QWidget*>(QLatin1String(design.buddy)));
        }
    }

    // The timer has no visible presence; the window starts it only when
    // every control has been filled.
    TimerRemove = new TTimer(this);
    TimerRemove->setObjectName(QStringLiteral("TimerRemove"));
    TimerRemove->setInterval(1000);
}

QWidget* TFormVisual::settingControl(SettingId id) const {
    return settingControls_[static_cast<std::size_t>(id)];
}

} // namespace brenvola
