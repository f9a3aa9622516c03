#pragma once

namespace brenvola {

// Qt's own texts (its file dialog, its questions, its buttons and menus) in
// Brazilian Portuguese, as the window's own, whatever the system's language:
// Qt's catalogue qtbase_pt_BR.qm from the program's folder's translations/
// (where the Windows installer puts it), else from Qt's. True when one was
// taken; a second call takes nothing more.
bool InstallQtTranslation();

} // namespace brenvola
