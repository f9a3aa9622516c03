/*
 * Runs a modal message box with a single button in its own event loop, returning once it is
 * closed; the window's other events go on meanwhile.
 */
#include "series/series_boxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "series/series_texts.h"

namespace brenvola {

void ShowNote(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, Tr(SeriesText::BoxTitle), text, QMessageBox::NoButton,
                    parent);
    QPushButton* close = box.addButton(Tr(SeriesText::CloseNote), QMessageBox::AcceptRole);
    box.setDefaultButton(close);
    box.setEscapeButton(close);
    box.exec();
}

} // namespace brenvola
