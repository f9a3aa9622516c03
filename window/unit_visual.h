#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "image/image_layout.h"

class QLabel;
class QPushButton;
class QCheckBox;
class QTimer;

namespace brenvola {

class TEdit;
class TComboBox;
class InterruptedPress;

using TLabel = QLabel;
using TButton = QPushButton;
using TCheckBox = QCheckBox;
using TTimer = QTimer;

// The one window of the program: every setting of the configuration image in
// a fixed-size form.
class TFormVisual : public QWidget {
    Q_OBJECT

public:
    // Builds every control from the design, then runs FormCreate (guarded).
    // FormVisual refers to the window before FormCreate runs.
    explicit TFormVisual(QWidget* parent = nullptr);
    ~TFormVisual() override;

    TLabel* LabelSevers;
    TLabel* LabelServdns;
    TLabel* LabelTempoIlive;
    TLabel* LabelPin;
    TLabel* LabelApn;
    TLabel* LabelUsr;
    TLabel* LabelSenha;
    TEdit* EditServ0;
    TEdit* EditServ1;
    TEdit* EditServ2;
    TEdit* EditPort0;
    TEdit* EditPort1;
    TEdit* EditPort2;
    TEdit* EditServ3;
    TEdit* EditPort3;
    TEdit* EditPin;
    TEdit* EditApn;
    TEdit* EditUser;
    TEdit* EditSenha;
    TEdit* EditDns;
    TEdit* EditIlive;
    TButton* ButtonSalvar;
    TLabel* LabelPorta;
    TLabel* Labeln1;
    TLabel* LabelChip;
    TComboBox* ComboBoxPgm;
    TLabel* LabelModo;
    TLabel* LabelSaida;
    TLabel* Labele1;
    TLabel* LabelEntrada;
    TComboBox* ComboBoxE1;
    TComboBox* ComboBoxE2;
    TEdit* EditTempoPgm;
    TLabel* LabelTempoPgm;
    TLabel* Labeln2;
    TLabel* Labeln3;
    TLabel* Labeln4;
    TLabel* Labele2;
    TTimer* TimerRemove;
    TButton* ButtonVerLog;
    TLabel* Label1;
    TComboBox* ComboBoxBand;
    TLabel* LabelRev;
    TCheckBox* CheckMode;

    // Event handlers. Each runs inside the guard of the shell.
    void FormCreate(QObject* Sender);
    void EditPort0Exit(QObject* Sender);
    void EditDnsKeyPress(QObject* Sender, char16_t& Key);
    void ButtonSalvarClick(QObject* Sender);
    void EditPort1Exit(QObject* Sender);
    void EditPort2Exit(QObject* Sender);
    void EditPort3Exit(QObject* Sender);
    void EditIliveExit(QObject* Sender);
    void ComboBoxPgmChange(QObject* Sender);
    void EditTempoPgmExit(QObject* Sender);
    void TimerRemoveTimer(QObject* Sender);
    void ButtonVerLogClick(QObject* Sender);

    // The control that holds a setting, as the design places it: the one
    // way to a setting's control, named by the class or not.
    QWidget* settingControl(SettingId id) const;

private:
    void buildDesign();
    void bindEvents();
    void focusMoved(QWidget* now);

    // The control of this window that had the focus last; a field is left
    // only when the focus moves from it to another control of this window.
    QPointer<QWidget> focusedControl_;
    // Each setting's control, by SettingId, as the design makes them.
    std::array<QWidget*, SettingCount> settingControls_{};
    // Drops the rest of a mouse press whose focus change showed a box.
    InterruptedPress* interruptedPress_ = nullptr;
};

// The program's one main window, by its global name: set as soon as the
// object exists, before FormCreate runs, and null once it is gone. No code of
// the program reads it: the image layer reaches the window's frame through
// the callbacks given to ImageSetup, and the handlers are the window's own
// methods. The window's tests check it.
extern TFormVisual* FormVisual;

} // namespace brenvola
