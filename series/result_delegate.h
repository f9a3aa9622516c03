#pragma once

#include <QStyledItemDelegate>

namespace brenvola {

// Shows a result cell's leading mark (CardRowsModel::SignRole) before its
// words: the model's words stay as they are, for a search or a copy.
class ResultDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The cell's text as shown: "✓ gravado e conferido…".
    static QString ShownText(const QModelIndex& index);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace brenvola
