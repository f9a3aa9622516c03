#include "window/unit_visual.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "shell/shell.h"
#include "window/controls.h"
#include "window/interrupted_press.h"

namespace brenvola {

TFormVisual* FormVisual = nullptr;

TFormVisual::TFormVisual(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    // The window's one global name refers to it from here on, before
    // FormCreate runs.
    FormVisual = this;
    setObjectName(QStringLiteral("FormVisual"));
    buildDesign();
    bindEvents();
    Guarded([this] { FormCreate(this); });
}

TFormVisual::~TFormVisual() {
    // Deleting the controls moves the focus; the focus handler must not run
    // on a window that is already half destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    if (FormVisual == this) {
        FormVisual = nullptr;
    }
}

namespace {

using ExitHandler = void (TFormVisual::*)(QObject*);

struct ExitBinding {
    TEdit* TFormVisual::*field;
    ExitHandler handler;
};

const ExitBinding ExitBindings[] = {
    {&TFormVisual::EditPort0, &TFormVisual::EditPort0Exit},
    {&TFormVisual::EditPort1, &TFormVisual::EditPort1Exit},
    {&TFormVisual::EditPort2, &TFormVisual::EditPort2Exit},
    {&TFormVisual::EditPort3, &TFormVisual::EditPort3Exit},
    {&TFormVisual::EditIlive, &TFormVisual::EditIliveExit},
    {&TFormVisual::EditTempoPgm, &TFormVisual::EditTempoPgmExit},
};

} // namespace

void TFormVisual::bindEvents() {
    // The focus change is reported while the mouse press that caused it is
    // being delivered, before the newly focused control sees the press, so a
    // field's rule applies before a button's click.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusMoved(now); });
    interruptedPress_ = new InterruptedPress(this);

    EditDns->onKeyPress = [this](char16_t& key) {
        Guarded([&] { EditDnsKeyPress(EditDns, key); });
    };
    connect(ComboBoxPgm, &TComboBox::changed, this,
            [this] { Guarded([this] { ComboBoxPgmChange(ComboBoxPgm); }); });
    connect(ButtonSalvar, &QPushButton::clicked, this,
            [this] { Guarded([this] { ButtonSalvarClick(ButtonSalvar); }); });
    connect(ButtonVerLog, &QPushButton::clicked, this,
            [this] { Guarded([this] { ButtonVerLogClick(ButtonVerLog); }); });
    connect(TimerRemove, &QTimer::timeout, this,
            [this] { Guarded([this] { TimerRemoveTimer(TimerRemove); }); });
}

void TFormVisual::focusMoved(QWidget* now) {
    // The focus leaving the window (another application, a message box)
    // leaves no field; it comes back to the same control later.
    // A list's drop-down is a window of its own but belongs to the list.
    while (now && now->parentWidget() != this) {
        now = now->parentWidget();
    }
    if (!now || now->isWindow() || now == focusedControl_) {
        return;
    }
    QWidget* left = focusedControl_;
    focusedControl_ = now;
    for (const ExitBinding& binding : ExitBindings) {
        if (left && left == this->*binding.field) {
            interruptedPress_->run([&] { Guarded([&] { (this->*binding.handler)(left); }); });
            break;
        }
    }
}

} // namespace brenvola
