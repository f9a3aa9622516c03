/*
 * Puts the mark and the words together, with a space only when both are there, each time the view
 * asks for a cell's style.
 */
#include "series/result_delegate.h"

#include "series/card_rows.h"

namespace brenvola {

QString ResultDelegate::ShownText(const QModelIndex& index) {
    const QString mark = index.data(CardRowsModel::SignRole).toString();
    const QString words = index.data(Qt::DisplayRole).toString();
    if (mark.isEmpty()) {
        return words;
    }
    return words.isEmpty() ? mark : mark + QLatin1Char(' ') + words;
}

void ResultDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = ShownText(index);
    // A cell with a mark but no words may come from the base class without this feature, and its
    // text would not be drawn.
    if (!option->text.isEmpty()) {
        option->features |= QStyleOptionViewItem::HasDisplay;
    }
}

} // namespace brenvola
