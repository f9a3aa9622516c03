/*
 * Turns card rows into what a table view shows: words, tooltips, tint, icon and mark. For each
 * cell data() fetches the row and goes by the role: Display and Tip give the words, SignOf and
 * LookOf the look of the result column. FullDetails takes its state line from Display too, so it
 * agrees with the cell. Rows change through Append, Replace, Remove and Edit, which tell the
 * attached views. Tints and text colours come from the application's palette, so a QApplication
 * must exist.
 */
#include "series/card_rows.h"

#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "series/series_texts.h"
#include "series/series_wording.h"

namespace brenvola {

namespace {

// Indexed by section in headerData: the order must follow the Column enum, and a column added
// there without a title here would leave a null pointer.
const char* const ColumnTitles[CardRowsModel::Columns] = {
    SeriesText::CardColumn, SeriesText::LabelColumn, SeriesText::StateColumn,
    SeriesText::ResultColumn, SeriesText::DetailsColumn};

// Each sign's look: a hue mixed into the palette's base (so that a dark
// palette stays dark and its text readable), a standard icon of the style,
// and a mark read before the words.
struct SignLook {
    RowSign sign;
    QRgb hue;
    QStyle::StandardPixmap icon;
    const char* mark;
};

// RowSign::None has no entry: LookOf returns null for it and the cell stays plain. Failed must
// keep its entry, as ProblemTextColor uses that look without a null check.
const SignLook SignLooks[] = {
    {RowSign::Done, qRgb(0x2e, 0xa0, 0x43), QStyle::SP_DialogApplyButton, "✓"},
    {RowSign::Failed, qRgb(0xd0, 0x20, 0x20), QStyle::SP_MessageBoxCritical, "✗"},
    {RowSign::Waiting, qRgb(0xe0, 0xa0, 0x00), QStyle::SP_MessageBoxQuestion, "?"},
    {RowSign::Writing, qRgb(0x30, 0x70, 0xe0), QStyle::SP_ArrowForward, "→"},
    {RowSign::Changed, qRgb(0xe0, 0x70, 0x00), QStyle::SP_BrowserReload, "↻"},
    {RowSign::Pulled, qRgb(0x90, 0x40, 0xc0), QStyle::SP_MessageBoxWarning, "⚠"},
    {RowSign::NoCard, qRgb(0x80, 0x80, 0x80), QStyle::SP_MessageBoxInformation, "∅"},
};

const SignLook* LookOf(RowSign sign) {
    for (const SignLook& look : SignLooks) {
        if (look.sign == sign) {
            return &look;
        }
    }
    return nullptr;
}

// share of over laid on under, channel by channel.
QColor Mix(const QColor& under, const QColor& over, double share) {
    const auto mix = [share](int from, int to) {
        // The cast truncates, so 0.5 is added to round to the nearest: 46 laid over 255 at 0.28
        // gives 183.6 + 12.88 + 0.5 = 196.98, hence 196.
        return static_cast<int>(from * (1 - share) + to * share + 0.5);
    };
    return QColor(mix(under.red(), over.red()), mix(under.green(), over.green()),
                  mix(under.blue(), over.blue()));
}

// A quarter of the hue over the base: light on a light palette, dark on a
// dark one, the palette's text readable on both.
QColor Tint(QRgb hue) {
    // Read at each call rather than kept, so a change of palette shows at the next repaint.
    const QColor base = QApplication::palette().color(QPalette::Active, QPalette::Base);
    return Mix(base, QColor::fromRgb(hue), 0.28);
}

// WCAG's relative luminance, for a contrast that reads.
double Luminance(const QColor& color) {
    const auto channel = [](double value) {
        value /= 255.0;
        // Undoes the sRGB curve, linear near black and a power above. The weights below add up to
        // 1, so black gives 0 and white 1.
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) +
           0.0722 * channel(color.blue());
}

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
        // Tested first: a pulled row says so even when a check had read a state back.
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
        // A pulled row drops the state's details but keeps its notes. Empty details are not added,
        // which would leave a stray "; " in front of the notes.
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
        // One arg call fills in both values, so a label that itself holds "%2" is shown as it is.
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

QColor ProblemTextColor(const QPalette& palette) {
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const double under = Luminance(window);
    // Near 0.18 black and white contrast about equally with the window: 0.23 / 0.05 = 4.6 for
    // black, 1.05 / 0.23 = 4.57 for white. On either side the colour chosen can therefore reach
    // the 4.5 asked for below.
    const QColor toward = under > 0.18 ? Qt::black : Qt::white;
    const QColor hue = QColor::fromRgb(LookOf(RowSign::Failed)->hue);
    for (int step = 0;; ++step) {
        // Moves a tenth at a time and stops at the first colour that reads, keeping as much of the
        // hue as it can. On a white window the plain hue, luminance about 0.146, already gives
        // 1.05 / 0.196 = 5.4 and is returned at step 0. Step 10 is pure black or white and ends
        // the loop.
        const QColor color = Mix(hue, toward, step / 10.0);
        const double over = Luminance(color);
        const double contrast = (std::max(under, over) + 0.05) / (std::min(under, over) + 0.05);
        if (contrast >= 4.5 || step == 10) {
            return color;
        }
    }
}

RowSign SignOf(const CardRow& row) {
    switch (row.resultKind) {
    case RowResultKind::None:
        // An empty slot gets its sign only while the row has no result; any result's own sign goes
        // before it.
        return row.ShownState().kind == CardStateKind::NoCard ? RowSign::NoCard : RowSign::None;
    case RowResultKind::Waiting:
        return RowSign::Waiting;
    case RowResultKind::Writing:
        return RowSign::Writing;
    case RowResultKind::Done:
        return RowSign::Done;
    case RowResultKind::Failed:
        return RowSign::Failed;
    case RowResultKind::Changed:
        return RowSign::Changed;
    case RowResultKind::Pulled:
        return RowSign::Pulled;
    }
    return RowSign::None;
}

QString FullDetails(const CardRow& row) {
    QStringList lines;
    if (!row.result.isEmpty()) {
        lines << row.result;
    }
    // The settings that differ with both values say more than their names.
    const QString state = Display(row, CardRowsModel::StateColumn);
    const QStringList differences = DifferenceLines(row.ShownState().differences);
    const QString stateDetails =
        row.Pulled() || !differences.isEmpty() ? QString() : CardStateDetails(row.ShownState());
    lines << (stateDetails.isEmpty() ? state : QStringLiteral("%1: %2").arg(state, stateDetails));
    lines << differences;
    lines << row.notes;
    // A note may repeat the result or a difference: the first copy stays, so the order above
    // decides where the line appears.
    lines.removeDuplicates();
    return lines.join(QLatin1Char('\n'));
}

CardRowsModel::CardRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

int CardRowsModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : Count();
}

int CardRowsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns;
}

QVariant CardRowsModel::data(const QModelIndex& index, int role) const {
    // At does not check its range, so a row past the end must be stopped here.
    if (!index.isValid() || index.row() >= Count() || index.column() >= Columns) {
        return {};
    }
    const CardRow& row = At(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return Display(row, index.column());
    case Qt::ToolTipRole:
        return Tip(row, index.column());
    case Qt::BackgroundRole:
    case Qt::DecorationRole:
    case SignRole:
        // The sign's three roles exist for the result column only; elsewhere, or without a sign,
        // the empty value leaves the view its default look.
        if (index.column() == ResultColumn) {
            if (const SignLook* look = LookOf(SignOf(row))) {
                if (role == Qt::BackgroundRole) {
                    return QBrush(Tint(look->hue));
                }
                if (role == Qt::DecorationRole) {
                    return QApplication::style()->standardIcon(look->icon);
                }
                return QString::fromUtf8(look->mark);
            }
        }
        return {};
    case Qt::ForegroundRole:
        // Comes before the pulled test: a pulled row's result cell is tinted and needs
        // full-strength text, while its other cells are greyed.
        if (index.column() == ResultColumn && SignOf(row) != RowSign::None) {
            // The palette's own text over the tint, a pulled row's too.
            return QApplication::palette().brush(QPalette::Active, QPalette::Text);
        }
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
    // Row headers and other roles get Qt's defaults, which number the rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

int CardRowsModel::RowOf(CardId id) const {
    for (int i = 0; i < Count(); ++i) {
        // A card that left has id 0, so a search for 0 finds the first such row rather than -1.
        if (At(i).card.id == id) {
            return i;
        }
    }
    return -1;
}

int CardRowsModel::RowOfPlace(const std::string& place) const {
    for (int i = 0; i < Count(); ++i) {
        // Compares the exact text of the path; the topmost match wins.
        if (At(i).card.place == place) {
            return i;
        }
    }
    return -1;
}

int CardRowsModel::Append(CardRow row) {
    const int index = Count();
    // Views must hear of the insertion before rows_ grows; the new row's index is the count until
    // then.
    beginInsertRows(QModelIndex(), index, index);
    rows_.push_back(std::move(row));
    endInsertRows();
    return index;
}

void CardRowsModel::Replace(int index, CardRow row) {
    // The number of rows stays the same, so a change signal is enough. The index must be from 0 to
    // Count() - 1; nothing checks it here.
    rows_[static_cast<std::size_t>(index)] = std::move(row);
    Changed(index);
}

void CardRowsModel::Remove(int index) {
    // The rows below move up by one, so an index kept from before must be looked up again with
    // RowOf or RowOfPlace.
    beginRemoveRows(QModelIndex(), index, index);
    rows_.erase(rows_.begin() + index);
    endRemoveRows();
}

void CardRowsModel::Changed(int index) {
    // Covers the whole row, since one field can show in several cells: the result kind alters the
    // result's tint, the state's words and the text colour. No roles are named, so views refresh
    // them all.
    emit dataChanged(this->index(index, 0), this->index(index, Columns - 1));
}

} // namespace brenvola
