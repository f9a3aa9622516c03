#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "cards/card.h"

namespace brenvola {

// What the window last did with a card, as its row's result says it.
enum class RowResultKind {
    None,    // nothing yet
    Waiting, // holds other values: waits for the user's confirmation
    Writing, // a write in progress
    Done,    // written and read back the same: the card may be pulled
    Failed,  // a write that failed, or was refused
    Changed, // the card changed before its write: nothing written
    Pulled,  // the card left during its write: it may be incomplete
};

// One card's row: the card in the slot now and what the window did with it.
struct CardRow {
    Card card;
    RowResultKind resultKind = RowResultKind::None;
    QString result;         // the result's words
    QStringList notes;      // what the last write changed besides the profile
    bool automatic = false; // written (or held) once by the automatic mode
    // The image this row's result is about, as the write left it: a card
    // whose image is no longer that one is another card.
    std::optional<ImageFileIdentity> written;
    CardId writeId = 0;         // the card a write in progress is for
    bool mediumFailure = false; // the last write failed in the medium (gone, I/O)
    bool ejected = false;       // let go of by the system after a good check
    // After a failed check: the card's state as the check read it back.
    std::optional<CardState> readBack;

    bool Writing() const { return resultKind == RowResultKind::Writing; }
    bool Pulled() const { return resultKind == RowResultKind::Pulled; }
    // The card went (pulled, or ejected) and the row only tells what became
    // of it, until the next card at its place or a clear.
    bool Left() const { return card.id == 0 && !Writing(); }
    // The state the row shows: what the check read back, when it failed.
    const CardState& ShownState() const { return readBack ? *readBack : card.state; }
};

// What a row's result cell carries besides its words, so that its meaning
// never rests on its colour alone: a tint, an icon and a leading mark each.
enum class RowSign { None, Done, Failed, Waiting, Writing, Changed, Pulled, NoCard };
RowSign SignOf(const CardRow& row);

// The colour of a line that tells a problem: the failed sign's hue, darkened
// on a light window and lightened on a dark one until it reads on it.
QColor ProblemTextColor(const QPalette& palette);

// Everything the row has to say, in full, one line each: the result, the
// card's state, the settings that differ, what the rewrite changed.
QString FullDetails(const CardRow& row);

// The card rows as the table shows them, in the order the cards came: the
// one copy of the rows (the window changes them through here).
class CardRowsModel : public QAbstractTableModel {
public:
    enum Column { PlaceColumn, LabelColumn, StateColumn, ResultColumn, DetailsColumn, Columns };
    // The result cell's leading mark ("✓", "✗"...), empty without a sign.
    static constexpr int SignRole = Qt::UserRole + 1;

    explicit CardRowsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int Count() const { return static_cast<int>(rows_.size()); }
    const CardRow& At(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    // The row of a card, or -1.
    int RowOf(CardId id) const;
    // The row of the card at place (UTF-8), or -1; a pulled row counts.
    int RowOfPlace(const std::string& place) const;

    int Append(CardRow row);
    // Puts row in place of the row at index (a card back in a pulled card's slot).
    void Replace(int index, CardRow row);
    void Remove(int index);
    // Changes the row at index and shows it again.
    template <class Change> void Edit(int index, Change change) {
        change(rows_[static_cast<std::size_t>(index)]);
        Changed(index);
    }

private:
    void Changed(int index);

    std::vector<CardRow> rows_;
};

} // namespace brenvola
