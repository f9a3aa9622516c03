/*
 * Counts finished writes by comparing each row's kind with the one remembered in seen_, which
 * keeps one entry per row in the model's order. Insertions and removals shift those entries,
 * changes go to Look, and both paths end in Tell, which passes the news to the callback.
 */
#include "series/run_count.h"

#include <algorithm>

#include "series/series_texts.h"

namespace brenvola {

RunCount::RunCount(CardRowsModel* rows) : QObject(rows), rows_(rows) {
    // Rows already there are remembered but not counted, whatever their kind.
    for (int i = 0; i < rows_->Count(); ++i) {
        seen_.push_back(rows_->At(i).resultKind);
    }
    connect(rows_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                // The new entries have to exist before Look indexes them. Rows 2 to 4 add three,
                // as None, so a row that arrives already Done is counted.
                seen_.insert(seen_.begin() + first, static_cast<std::size_t>(last - first + 1),
                             RowResultKind::None);
                Look(first, last);
            });
    connect(rows_, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                // The end of erase is exclusive, hence the + 1. The totals stay, but Waiting may
                // have dropped, so the callback is still told.
                seen_.erase(seen_.begin() + first, seen_.begin() + last + 1);
                Tell(RowResultKind::None);
            });
    connect(rows_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                Look(topLeft.row(), bottomRight.row());
            });
}

int RunCount::Waiting() const {
    return static_cast<int>(std::count(seen_.begin(), seen_.end(), RowResultKind::Waiting));
}

QString RunCount::Text() const {
    // Zero takes the plural, so a fresh run reads "0 gravados e conferidos".
    const auto counted = [](int count, const char* one, const char* many) {
        return Tr(count == 1 ? one : many).arg(count);
    };
    QStringList parts{counted(done_, SeriesText::RunDoneOne, SeriesText::RunDoneMany)};
    if (failed_ > 0) {
        parts << counted(failed_, SeriesText::RunFailedOne, SeriesText::RunFailedMany);
    }
    if (const int waiting = Waiting(); waiting > 0) {
        parts << Tr(SeriesText::RunWaiting).arg(waiting);
    }
    return parts.join(Tr(SeriesText::RunSeparator));
}

void RunCount::Look(int first, int last) {
    RowResultKind finished = RowResultKind::None;
    for (int i = first; i <= last && i < rows_->Count(); ++i) {
        const RowResultKind kind = rows_->At(i).resultKind;
        RowResultKind& seen = seen_[static_cast<std::size_t>(i)];
        // Only a change of kind: a row shown again as it was is no new write.
        if (kind != seen && (kind == RowResultKind::Done || kind == RowResultKind::Failed)) {
            (kind == RowResultKind::Done ? done_ : failed_) += 1;
            // When several rows finish in one range each is counted, but the callback hears only
            // the last one's kind.
            finished = kind;
        }
        // Other kinds are remembered too: Done, Writing, Done counts two writes if each step is
        // reported.
        seen = kind;
    }
    Tell(finished);
}

void RunCount::Tell(RowResultKind finished) {
    if (onChange_) {
        onChange_(finished);
    }
}

} // namespace brenvola
