#pragma once

#include <QString>
#include <QWidget>

namespace brenvola {

// A box of the window that tells something and waits to be read: its one
// button says what it does, "Fechar", with its mnemonic; Esc and Enter take
// it too.
void ShowNote(QWidget* parent, const QString& text);

} // namespace brenvola
