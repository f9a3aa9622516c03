#include "series/card_rows.h"

#include <QApplication>
#include <QDir>
#include <QPalette>

#include "series/series_texts.h"
#include "series/series_wording.h"

namespace brenvola {

namespace {

const char* const ColumnTitles[CardRowsModel::Columns] = {
    SeriesText::CardColumn, SeriesText::LabelColumn, SeriesText::StateColumn,
    SeriesText::ResultColumn, SeriesText::DetailsColumn};

QString Native(const std::string& path) {
    return QDir::toNativeSeparators(QString::fromStdString(path));
}

QString Display(const CardRow& row, int column) {
    const Card& card = row.card;
    switch (column) {
    case CardRowsModel::PlaceColumn:
        return Native(card.place);
    case CardRowsModel::LabelColumn:
        return card.label.empty() ? Tr(SeriesText::NoLabel) : QString::fromStdString(card.label);
    case CardRowsModel::StateColumn:
        if (row.Pulled()) {
            return Tr(SeriesText::PulledState);
        }
        // A failed check whose bytes still hold the profile's values differs
        // elsewhere: never "igual ao perfil" beside "conferência falhou".
        if (row.readBack && row.readBack->kind == CardStateKind::SameAsProfile) {
            return Tr(SeriesText::NotAsWritten);
        }
        return CardStateText(row.ShownState());
    case CardRowsModel::ResultColumn:
        return row.result;
    case CardRowsModel::DetailsColumn: {
        QStringList details;
        const QString stateDetails = row.Pulled() ? QString() : CardStateDetails(row.ShownState());
        if (!stateDetails.isEmpty()) {
            details << stateDetails;
        }
        details << row.notes;
        return details.join(QStringLiteral("; "));
    }
    default:
        return QString();
    }
}

QString Tip(const CardRow& row, int column) {
    const Card& card = row.card;
    switch (column) {
    case CardRowsModel::PlaceColumn:
        return Native(card.imagePath);
    case CardRowsModel::LabelColumn:
        return card.serial.empty()
                   ? Display(row, column)
                   : QStringLiteral("%1 (%2)").arg(QString::fromStdString(card.label),
                                                   QString::fromStdString(card.serial));
    case CardRowsModel::StateColumn: {
        const QString lines = DifferenceLines(row.ShownState().differences).join(QLatin1Char('\n'));
        return lines.isEmpty() ? Display(row, column) : lines;
    }
    case CardRowsModel::DetailsColumn: {
        QStringList tip = DifferenceLines(row.ShownState().differences);
        tip << row.notes;
        return tip.isEmpty() ? Display(row, column) : tip.join(QLatin1Char('\n'));
    }
    default:
        return Display(row, column);
    }
}

} // namespace

CardRowsModel::CardRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

int CardRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

int CardRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant CardRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count() || index.column() >= Columns) {
        return {};
    }
    const CardRow& row = At(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return Display(row, index.column());
    case Qt::ToolTipRole:
        return Tip(row, index.column());
    case Qt::ForegroundRole:
        if (row.Pulled()) {
            // Greyed: the card is not there, the row only tells what became of it.
            return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        }
        return {};
    default:
        return {};
    }
}

QVariant CardRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < Columns) {
        return Tr(ColumnTitles[section]);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

int CardRowsModel::RowOf(CardId id) const {
    for (int i = 0; i < Count(); ++i) {
        if (At(i).card.id == id) {
            return i;
        }
    }
    return -1;
}

int CardRowsModel::RowOfPlace(const std::string& place) const {
    for (int i = 0; i < Count(); ++i) {
        if (At(i).card.place == place) {
            return i;
        }
    }
    return -1;
}

int CardRowsModel::Append(CardRow row) {
    const int index = Count();
    beginInsertRows(QModelIndex(), index, index);
    rows_.push_back(std::move(row));
    endInsertRows();
    return index;
}

void CardRowsModel::Replace(int index, CardRow row) {
    rows_[static_cast<std::size_t>(index)] = std::move(row);
    Changed(index);
}

void CardRowsModel::Remove(int index) {
    beginRemoveRows(QModelIndex(), index, index);
    rows_.erase(rows_.begin() + index);
    endRemoveRows();
}

void CardRowsModel::Changed(int index) {
    emit dataChanged(this->index(index, 0), this->index(index, Columns - 1));
}

} // namespace brenvola
