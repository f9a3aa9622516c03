#pragma once

#include <QString>

class QWidget;

namespace brenvola {

// The desktop menu's "Brenvola": asks for a card's folder with the desktop's
// own folder dialog (Qt's, which uses the portal where there is one), starting
// at the first removable medium; when the folder has no BRENVOLA.E2P, asks
// whether the window may make a new, erased one there; then hands the folder
// to opener (brenvola-open), which starts the window in it as a double-click
// does. The program's status: 0 when the user cancelled or the opener was
// started, 1 when it could not be.
int ChooseCardAndOpen(const QString& opener);

// The folder the dialog starts in: the first mounted removable medium (under
// /media or /run/media), else the user's home.
QString FirstCardFolder();

// Whether the user agrees to a new, erased image in folder.
bool NewImageConfirmed(QWidget* parent, const QString& folder);

} // namespace brenvola
