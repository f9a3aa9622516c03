// The cards: their rows as the list reports them, and the writes.

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <mutex>

#include "cards/card_record.h"
#include "series/background_work.h"
#include "series/file_choice.h"
#include "series/series_texts.h"
#include "series/series_window.h"
#include "series/series_wording.h"

namespace brenvola {

namespace {

// A cell's text and hover text; the cell's item is kept, and with it the
// row's selection.
void SetCell(QStandardItemModel* rows, int row, int column, const QString& text,
             const QString& tip = QString()) {
    QStandardItem* item = rows->item(row, column);
    if (item == nullptr) {
        item = new QStandardItem;
        item->setEditable(false);
        rows->setItem(row, column, item);
    }
    item->setText(text);
    item->setToolTip(tip.isEmpty() ? text : tip);
}

// A card the automatic mode writes without asking: nothing on it to lose.
bool IsBlank(const CardState& state) {
    return state.kind == CardStateKind::NoImage || state.kind == CardStateKind::Erased;
}

// A card whose write would lose values of its own: the user decides.
bool HoldsOtherValues(const CardState& state) {
    return state.kind == CardStateKind::Differs || state.kind == CardStateKind::HasValues;
}

// A card whose state is not known: a write would wait on it or guess.
bool NotRead(const CardState& state) {
    return state.kind == CardStateKind::Reading || state.kind == CardStateKind::Unreadable;
}

// What a write's worker thread hands back.
struct WriteOutcome {
    ImageWriteResult result;
    ImageError recordError;
};

} // namespace

SeriesWindow::Row* SeriesWindow::FindRow(CardId id) {
    for (Row& row : rows_) {
        if (row.card.id == id) {
            return &row;
        }
    }
    return nullptr;
}

int SeriesWindow::RowOf(const std::string& place) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].card.place == place) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

QString SeriesWindow::SelectedCardFolder() const {
    const QModelIndexList selected = cardTable->selectionModel()->selectedRows();
    if (!selected.isEmpty() && selected.first().row() < static_cast<int>(rows_.size())) {
        return QString::fromStdString(
            rows_[static_cast<std::size_t>(selected.first().row())].card.place);
    }
    return rows_.empty() ? QDir::homePath() : QString::fromStdString(rows_.front().card.place);
}

void SeriesWindow::TakeCardChanges() {
    for (CardChange& change : cards_->TakeChanges()) {
        if (change.kind == CardChangeKind::Removed) {
            for (std::size_t i = 0; i < rows_.size(); ++i) {
                if (rows_[i].card.id == change.card.id) {
                    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
                    cardRows->removeRow(static_cast<int>(i));
                    break;
                }
            }
            continue;
        }
        Row* row = FindRow(change.card.id);
        if (row == nullptr) {
            rows_.push_back(Row{change.card, {}, {}, false, false});
            cardRows->insertRow(cardRows->rowCount());
            row = &rows_.back();
        } else {
            row->card = change.card;
        }
        const int index = static_cast<int>(row - rows_.data());
        if (writeInsertedCheck->isChecked()) {
            WriteAutomatically(*row);
        }
        ShowRow(index);
    }
    UpdateButtons();
}

void SeriesWindow::ShowRow(int index) {
    const Row& row = rows_[static_cast<std::size_t>(index)];
    const Card& card = row.card;
    const QString label = QString::fromStdString(card.label);
    SetCell(cardRows, index, PlaceColumn,
            QDir::toNativeSeparators(QString::fromStdString(card.place)),
            QDir::toNativeSeparators(QString::fromStdString(card.imagePath)));
    SetCell(cardRows, index, LabelColumn, label.isEmpty() ? Tr(SeriesText::NoLabel) : label,
            card.serial.empty()
                ? QString()
                : QStringLiteral("%1 (%2)").arg(label, QString::fromStdString(card.serial)));
    SetCell(cardRows, index, StateColumn, CardStateText(card.state),
            DifferenceLines(card.state.differences).join(QLatin1Char('\n')));
    SetCell(cardRows, index, ResultColumn, row.writing ? Tr(SeriesText::Writing) : row.result);
    QStringList details;
    const QString stateDetails = CardStateDetails(card.state);
    if (!stateDetails.isEmpty()) {
        details << stateDetails;
    }
    details << row.notes;
    QStringList tip = DifferenceLines(card.state.differences);
    tip << row.notes;
    SetCell(cardRows, index, DetailsColumn, details.join(QStringLiteral("; ")),
            tip.join(QLatin1Char('\n')));
}

void SeriesWindow::UpdateButtons() {
    const bool profile = profile_.has_value();
    writeButton->setEnabled(profile && cardTable->selectionModel()->hasSelection());
    writeAllButton->setEnabled(profile && !rows_.empty());
    writeInsertedCheck->setEnabled(profile);
}

void SeriesWindow::AddFolderClick() {
    const QString folder = ChooseFolder(this, Tr(SeriesText::ChooseFolder), SelectedCardFolder());
    if (!folder.isEmpty()) {
        cards_->AddFolder(QDir::toNativeSeparators(folder).toStdString());
    }
}

void SeriesWindow::WriteClick() {
    std::vector<CardId> ids;
    for (const QModelIndex& index : cardTable->selectionModel()->selectedRows()) {
        ids.push_back(rows_[static_cast<std::size_t>(index.row())].card.id);
    }
    WriteRows(ids);
}

void SeriesWindow::WriteAllClick() {
    std::vector<CardId> ids;
    for (const Row& row : rows_) {
        ids.push_back(row.card.id);
    }
    WriteRows(ids);
}

void SeriesWindow::WriteInsertedToggled(bool on) {
    // The cards already in when the box is ticked count as inserted.
    if (!on) {
        return;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        WriteAutomatically(rows_[i]);
        ShowRow(static_cast<int>(i));
    }
}

void SeriesWindow::WriteAutomatically(Row& row) {
    // Each insertion once: a card written, or held, is the user's from then on.
    if (!profile_ || row.automatic || row.writing || NotRead(row.card.state)) {
        return;
    }
    if (IsBlank(row.card.state)) {
        row.automatic = true;
        StartWrite(row);
    } else if (HoldsOtherValues(row.card.state)) {
        row.automatic = true;
        row.result = Tr(SeriesText::Waiting);
    }
}

void SeriesWindow::WriteRows(const std::vector<CardId>& ids) {
    if (!profile_) {
        return;
    }
    for (CardId id : ids) {
        Row* row = FindRow(id);
        if (row == nullptr || row->writing) {
            continue;
        }
        if (NotRead(row->card.state)) {
            row->result = Tr(SeriesText::NotReadable);
            ShowRow(static_cast<int>(row - rows_.data()));
            continue;
        }
        if (HoldsOtherValues(row->card.state)) {
            if (!ConfirmOverwrite(*row)) {
                continue;
            }
            // The rows may have changed while the user read the box.
            row = FindRow(id);
            if (row == nullptr || row->writing) {
                continue;
            }
        }
        StartWrite(*row);
        ShowRow(static_cast<int>(row - rows_.data()));
    }
    UpdateButtons();
}

bool SeriesWindow::ConfirmOverwrite(const Row& row) {
    QString table = QStringLiteral("<table cellspacing=\"4\"><tr><th align=\"left\">%1</th>"
                                   "<th align=\"left\">%2</th><th align=\"left\">%3</th></tr>")
                        .arg(Tr(SeriesText::SettingColumn), Tr(SeriesText::CardValueColumn),
                             Tr(SeriesText::ProfileValueColumn));
    for (const SettingDifference& difference : row.card.state.differences) {
        const ShownDifference shown = ShowDifference(difference);
        table += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                     .arg(shown.caption.toHtmlEscaped(), shown.card.toHtmlEscaped(),
                          shown.profile.toHtmlEscaped());
    }
    table += QStringLiteral("</table>");
    const QString place = QDir::toNativeSeparators(QString::fromStdString(row.card.place));
    QMessageBox box(QMessageBox::Question, Tr(SeriesText::ConfirmTitle),
                    QStringLiteral("<p>%1</p>%2")
                        .arg(Tr(SeriesText::ConfirmText).arg(place).toHtmlEscaped(), table),
                    QMessageBox::NoButton, this);
    box.setTextFormat(Qt::RichText);
    QPushButton* write = box.addButton(Tr(SeriesText::ConfirmWrite), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(Tr(SeriesText::Cancel), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == write;
}

void SeriesWindow::StartWrite(Row& row) {
    row.writing = true;
    row.result.clear();
    row.notes.clear();
    ++writesRunning_;
    const CardId id = row.card.id;
    const std::string imagePath = row.card.imagePath;
    RecordEntry entry;
    entry.label = row.card.label;
    entry.serial = row.card.serial;
    entry.imagePath = imagePath;
    entry.profileName = profile_->name;
    entry.profileSha256 = profile_->sha256;
    const std::string recordPath = QDir::toNativeSeparators(recordPath_).toStdString();
    const std::vector<SettingChange> changes = profile_->changes;
    ImageWriteOptions writeOptions;
    writeOptions.create = true;
    writeOptions.verify = true;
    // Another copy of the program on the same card: the one that holds it
    // writes, this one says so at once instead of waiting.
    writeOptions.waitMs = 0;
    const auto write = options_.writeImage;
    work_->Run<WriteOutcome>(
        [=]() {
            WriteOutcome outcome;
            outcome.result = write(imagePath, changes, writeOptions);
            RecordEntry written = RecordOfWrite(outcome.result);
            written.label = entry.label;
            written.serial = entry.serial;
            written.imagePath = entry.imagePath;
            written.profileName = entry.profileName;
            written.profileSha256 = entry.profileSha256;
            // One line at a time, whatever the number of cards written at once.
            static std::mutex recordLock;
            std::lock_guard<std::mutex> hold(recordLock);
            // A documents folder the desktop has not made yet is made now.
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::u8path(recordPath).parent_path(),
                                                ignored);
            outcome.recordError = AppendRecord(recordPath, written);
            return outcome;
        },
        [this, id](const WriteOutcome& outcome) {
            WriteDone(id, outcome.result, outcome.recordError);
        });
}

void SeriesWindow::WriteDone(CardId id, const ImageWriteResult& result,
                             const ImageError& recordError) {
    --writesRunning_;
    if (closeWhenWritten_ && writesRunning_ == 0) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    if (recordError.Failed()) {
        ShowRecordFailure(FileErrorText(recordError));
    }
    Row* row = FindRow(id);
    if (row == nullptr) {
        return; // pulled meanwhile: the record has it
    }
    row->writing = false;
    row->result = WriteResultText(result);
    row->notes = RewriteNoteTexts(result.report);
    ShowRow(static_cast<int>(row - rows_.data()));
    // What the card holds now.
    cards_->Recheck(id);
}

} // namespace brenvola
