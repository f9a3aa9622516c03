// The cards: their rows as the list reports them, and the writes.

#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <filesystem>
#include <mutex>

#include "cards/card_copy.h"
#include "cards/card_record.h"
#include "cards/card_write_policy.h"
#include "image/setting_rules.h"
#include "series/background_work.h"
#include "series/card_eject.h"
#include "series/file_choice.h"
#include "series/series_boxes.h"
#include "series/series_texts.h"
#include "series/series_window.h"
#include "series/series_wording.h"

namespace brenvola {

// What a write's worker thread hands back.
struct SeriesWindow::WriteOutcome {
    ImageWriteResult result;
    KeptCopy copy;           // the copy kept before the write, if one was asked for
    EjectResult eject;       // after a good check, when asked for
    bool copyFailed = false; // asked for and not kept: nothing was written
    ImageError recordError;
};

namespace {

// One record line at a time, whatever the number of cards written at once.
std::mutex recordLock;

ImageError AppendToRecord(const std::string& recordPath, const RecordEntry& entry) {
    std::lock_guard<std::mutex> hold(recordLock);
    // A documents folder the desktop has not made yet is made now.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::u8path(recordPath).parent_path(), ignored);
    return AppendRecord(recordPath, entry);
}

// A write that failed in the medium itself: a card pulled gives these.
bool MediumFailure(const ImageWriteResult& result) {
    const ImageErrorKind kind = result.error.kind;
    const bool medium = kind == ImageErrorKind::Gone || kind == ImageErrorKind::InputOutput ||
                        kind == ImageErrorKind::Missing || kind == ImageErrorKind::FolderMissing;
    // Only a write that may have left part of itself: what was there stays
    // otherwise.
    return medium && (result.outcome == ImageWriteOutcome::PartlyWritten ||
                      result.outcome == ImageWriteOutcome::VerifyFailed);
}

} // namespace

int SeriesWindow::RowOf(const std::string& place) const {
    return cardRows->RowOfPlace(place);
}

QString SeriesWindow::CopiesFolder() const {
    return QDir(QFileInfo(recordPath_).path()).filePath(QStringLiteral("cópias"));
}

QString SeriesWindow::SelectedCardFolder() const {
    const QModelIndexList selected = cardTable->selectionModel()->selectedRows();
    if (!selected.isEmpty() && selected.first().row() < cardRows->Count()) {
        return QString::fromStdString(cardRows->At(selected.first().row()).card.place);
    }
    return cardRows->Count() == 0 ? QDir::homePath()
                                  : QString::fromStdString(cardRows->At(0).card.place);
}

void SeriesWindow::TakeCardChanges() {
    // A card that leaves and another that comes at the same place in one
    // look (a card swapped in a reader) keep the row's place in the table.
    std::vector<int> leaving;
    for (CardChange& change : cards_->TakeChanges()) {
        if (change.kind == CardChangeKind::Removed) {
            const int index = cardRows->RowOf(change.card.id);
            if (index >= 0) {
                leaving.push_back(index);
            }
            continue;
        }
        CardCame(change.card, leaving);
    }
    std::sort(leaving.begin(), leaving.end());
    for (auto index = leaving.rbegin(); index != leaving.rend(); ++index) {
        CardLeft(*index);
    }
    UpdateButtons();
}

void SeriesWindow::CardCame(const Card& card, std::vector<int>& leaving) {
    int index = cardRows->RowOf(card.id);
    if (index < 0) {
        // A new card: in the slot of one that left, or of one pulled during
        // its write, or a row of its own.
        CardRow row;
        row.card = card;
        auto gone = std::find_if(leaving.begin(), leaving.end(), [&](int i) {
            const CardRow& left = cardRows->At(i);
            return left.card.place == card.place && !left.Writing() && !left.mediumFailure;
        });
        const int left = cardRows->RowOfPlace(card.place);
        if (gone != leaving.end()) {
            index = *gone;
            leaving.erase(gone);
            cardRows->Replace(index, std::move(row));
        } else if (left >= 0 && cardRows->At(left).Left()) {
            index = left;
            cardRows->Replace(index, std::move(row));
        } else {
            index = cardRows->Append(std::move(row));
        }
    } else {
        cardRows->Edit(index, [&](CardRow& row) { Reconsider(row, card); });
    }
    if (writeInsertedCheck->isChecked()) {
        WriteAutomatically(index);
    }
}

void SeriesWindow::Reconsider(CardRow& row, const Card& card) {
    const bool sameImage = row.card.state.fileExists == card.state.fileExists &&
                           row.card.state.identity == card.state.identity;
    row.card = card;
    if (row.Writing() || card.state.kind == CardStateKind::Reading) {
        return;
    }
    if (row.resultKind == RowResultKind::Failed && row.result == Tr(SeriesText::NotReadable) &&
        WriteRuleOf(card.state) != CardWriteRule::NotRead) {
        // Read at last: the refusal for want of a reading is over.
        row.resultKind = RowResultKind::None;
        row.result.clear();
    }
    if (row.written) {
        // After this window's write the card is the one written only while
        // its image is the one the write left.
        if (!card.state.fileExists || *row.written != card.state.identity) {
            NewInsertion(row);
        }
        return;
    }
    if (!sameImage) {
        // Another card, or the card changed by someone else: what the row
        // said was about another image. A change found by a write stays said.
        const bool changed = row.resultKind == RowResultKind::Changed;
        NewInsertion(row);
        if (changed) {
            row.resultKind = RowResultKind::Changed;
            row.result = Tr(SeriesText::CardChanged);
        }
    }
}

void SeriesWindow::NewInsertion(CardRow& row) {
    row.resultKind = RowResultKind::None;
    row.result.clear();
    row.notes.clear();
    row.written.reset();
    row.readBack.reset();
    row.automatic = false;
    row.ejected = false;
}

void SeriesWindow::CardLeft(int index) {
    const CardRow& row = cardRows->At(index);
    if (row.ejected) {
        // Ejected: the row keeps saying so until the next card comes.
        cardRows->Edit(index, [](CardRow& gone) { gone.card.id = 0; });
        return;
    }
    // A card pulled in the middle of its write, or whose write failed in the
    // medium just before it went, stays as a greyed row until it comes back
    // or is cleared: it may hold half an image.
    if (!row.Writing() && !(row.resultKind == RowResultKind::Failed && row.mediumFailure)) {
        cardRows->Remove(index);
        return;
    }
    cardRows->Edit(index, [](CardRow& pulled) {
        pulled.card.id = 0; // no longer a card the list knows
        if (!pulled.Writing()) {
            pulled.resultKind = RowResultKind::Pulled;
            pulled.result = Tr(SeriesText::PulledDuringWrite);
        }
    });
}

void SeriesWindow::ClearPulledClick() {
    for (int i = cardRows->Count() - 1; i >= 0; --i) {
        if (cardRows->At(i).Left()) {
            cardRows->Remove(i);
        }
    }
    UpdateButtons();
}

void SeriesWindow::UpdateButtons() {
    const bool profile = profile_.has_value();
    const bool selected = cardTable->selectionModel()->hasSelection();
    const std::size_t waiting = WaitingCards().size();
    writeButton->setText(selected || waiting == 0
                             ? Tr(SeriesText::Write)
                             : Tr(SeriesText::WriteWaiting).arg(static_cast<qulonglong>(waiting)));
    writeButton->setEnabled(profile && (selected || waiting > 0));
    writeAllButton->setEnabled(profile && cardRows->Count() > 0);
    writeInsertedCheck->setEnabled(profile);
    bool left = false;
    for (int i = 0; i < cardRows->Count(); ++i) {
        left = left || cardRows->At(i).Left();
    }
    clearPulledButton->setEnabled(left);
}

void SeriesWindow::AddFolderClick() {
    const QString folder = ChooseFolder(this, Tr(SeriesText::ChooseFolder), SelectedCardFolder());
    if (!folder.isEmpty()) {
        cards_->AddFolder(QDir::toNativeSeparators(folder).toStdString());
    }
}

std::vector<CardId> SeriesWindow::WaitingCards() const {
    std::vector<CardId> ids;
    for (int i = 0; i < cardRows->Count(); ++i) {
        if (cardRows->At(i).resultKind == RowResultKind::Waiting) {
            ids.push_back(cardRows->At(i).card.id);
        }
    }
    return ids;
}

void SeriesWindow::WriteClick() {
    std::vector<CardId> ids;
    for (const QModelIndex& index : cardTable->selectionModel()->selectedRows()) {
        ids.push_back(cardRows->At(index.row()).card.id);
    }
    // Nothing chosen: the cards that wait for a confirmation, as the button says.
    WriteRows(ids.empty() ? WaitingCards() : ids);
}

void SeriesWindow::WriteAllClick() {
    std::vector<CardId> ids;
    for (int i = 0; i < cardRows->Count(); ++i) {
        ids.push_back(cardRows->At(i).card.id);
    }
    WriteRows(ids);
}

void SeriesWindow::WriteInsertedToggled(bool on) {
    // The cards already in when the box is ticked count as inserted.
    if (!on) {
        return;
    }
    for (int i = 0; i < cardRows->Count(); ++i) {
        WriteAutomatically(i);
    }
    UpdateButtons();
}

void SeriesWindow::WriteAutomatically(int index) {
    const CardRow& row = cardRows->At(index);
    // Each insertion once: a card written, or held, is the user's from then on.
    if (!profile_ || ending_ || row.automatic || row.Writing() || row.Pulled() ||
        row.card.id == 0) {
        return;
    }
    switch (WriteRuleOf(row.card.state)) {
    case CardWriteRule::Free:
        cardRows->Edit(index, [](CardRow& held) { held.automatic = true; });
        StartWrite(index, WritePlan{WriteExpectation(row.card.state), false, {}});
        break;
    case CardWriteRule::Confirm:
        cardRows->Edit(index, [](CardRow& held) {
            held.automatic = true;
            held.resultKind = RowResultKind::Waiting;
            held.result = Tr(SeriesText::Waiting);
        });
        break;
    case CardWriteRule::Attempt:
    case CardWriteRule::NotRead:
    case CardWriteRule::Never:
        break;
    }
}

void SeriesWindow::WriteRows(const std::vector<CardId>& ids) {
    if (!profile_ || ending_) {
        return;
    }
    // The cards that lose nothing are written at once; those that hold
    // values of their own wait for one question that lists them all.
    std::vector<CardId> asked;
    for (CardId id : ids) {
        const int index = cardRows->RowOf(id);
        if (id == 0 || index < 0 || cardRows->At(index).Writing()) {
            continue;
        }
        const CardState& state = cardRows->At(index).card.state;
        switch (WriteRuleOf(state)) {
        case CardWriteRule::NotRead:
            RefuseUnread(index);
            break;
        case CardWriteRule::Never:
            cardRows->Edit(index, [](CardRow& row) {
                row.resultKind = RowResultKind::Failed;
                row.result = Tr(SeriesText::NoCardNotWritten);
            });
            break;
        case CardWriteRule::Confirm:
            asked.push_back(id);
            break;
        case CardWriteRule::Free:
        case CardWriteRule::Attempt:
            StartWrite(index, WritePlan{WriteExpectation(state), false, {}});
            break;
        }
    }
    if (!asked.empty()) {
        WriteConfirmed(asked);
    }
    UpdateButtons();
}

void SeriesWindow::WriteConfirmed(const std::vector<CardId>& ids) {
    // What the box lists is what each write expects to find on its card.
    std::vector<CardRow> shown;
    for (CardId id : ids) {
        shown.push_back(cardRows->At(cardRows->RowOf(id)));
    }
    bool clearSecrets = false;
    if (!ConfirmOverwrite(shown, clearSecrets)) {
        return;
    }
    QStringList left;
    for (const CardRow& row : shown) {
        // The rows may have changed while the user read the box.
        const int index = cardRows->RowOf(row.card.id);
        if (index < 0) {
            // The card left meanwhile; one at the same place is another
            // card, whose values were not shown.
            const int now = cardRows->RowOfPlace(row.card.place);
            if (now >= 0 && !cardRows->At(now).Writing()) {
                cardRows->Edit(now, [](CardRow& changed) {
                    changed.resultKind = RowResultKind::Changed;
                    changed.result = Tr(SeriesText::CardChanged);
                });
            } else if (now < 0) {
                left << QDir::toNativeSeparators(QString::fromStdString(row.card.place));
            }
            continue;
        }
        if (cardRows->At(index).Writing() || ending_) {
            continue;
        }
        WritePlan plan{WriteExpectation(row.card.state), true, {}};
        if (clearSecrets) {
            plan.clearSecrets = SecretsLeftOn(row.card.state, profile_->changes);
        }
        StartWrite(index, std::move(plan));
    }
    if (!left.isEmpty()) {
        ShowNote(this, Tr(SeriesText::LeftBeforeWrite).arg(left.join(QStringLiteral(", "))));
    }
}

namespace {

// A card's differences as the confirmation lists them: a table of the
// setting, the card's value and the profile's (a secret only "alterado").
QString DifferenceTable(const CardState& state) {
    QString table = QStringLiteral("<table cellspacing=\"4\"><tr><th align=\"left\">%1</th>"
                                   "<th align=\"left\">%2</th><th align=\"left\">%3</th></tr>")
                        .arg(Tr(SeriesText::SettingColumn), Tr(SeriesText::CardValueColumn),
                             Tr(SeriesText::ProfileValueColumn));
    for (const SettingDifference& difference : state.differences) {
        const ShownDifference shown = ShowDifference(difference);
        table += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                     .arg(shown.caption.toHtmlEscaped(), shown.card.toHtmlEscaped(),
                          shown.profile.toHtmlEscaped());
    }
    return table + QStringLiteral("</table>");
}

QString CardName(const Card& card) {
    const QString place = QDir::toNativeSeparators(QString::fromStdString(card.place));
    return card.label.empty()
               ? place
               : QStringLiteral("%1 (%2)").arg(place, QString::fromStdString(card.label));
}

} // namespace

bool SeriesWindow::ConfirmOverwrite(const std::vector<CardRow>& rows, bool& clearSecrets) {
    QString text;
    bool secrets = false;
    if (rows.size() == 1) {
        text = QStringLiteral("<p>%1</p>%2")
                   .arg(Tr(SeriesText::ConfirmText)
                            .arg(QDir::toNativeSeparators(
                                QString::fromStdString(rows.front().card.place)))
                            .toHtmlEscaped(),
                        DifferenceTable(rows.front().card.state));
    } else {
        text = QStringLiteral("<p>%1</p>")
                   .arg(Tr(SeriesText::ConfirmManyText).arg(rows.size()).toHtmlEscaped());
        for (const CardRow& row : rows) {
            text += QStringLiteral("<p><b>%1</b></p>%2")
                        .arg(CardName(row.card).toHtmlEscaped(), DifferenceTable(row.card.state));
        }
    }
    for (const CardRow& row : rows) {
        secrets = secrets || !SecretsLeftOn(row.card.state, profile_->changes).empty();
    }
    if (secrets) {
        text += QStringLiteral("<p>%1</p>").arg(Tr(SeriesText::SecretsOnCard).toHtmlEscaped());
    }
    QMessageBox box(QMessageBox::Question, Tr(SeriesText::ConfirmTitle), text,
                    QMessageBox::NoButton, this);
    box.setTextFormat(Qt::RichText);
    QCheckBox* clear = nullptr;
    if (secrets) {
        // The previous customer's SIM data goes to the next device only if
        // the installer keeps it on purpose.
        clear = new QCheckBox(Tr(SeriesText::ClearSecrets), &box);
        clear->setObjectName(QStringLiteral("clearSecretsCheck"));
        clear->setChecked(true);
        box.setCheckBox(clear);
    }
    QPushButton* write = box.addButton(Tr(SeriesText::WriteOverButton), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(Tr(SeriesText::CancelButton), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() != write) {
        return false;
    }
    clearSecrets = clear != nullptr && clear->isChecked();
    return true;
}

void SeriesWindow::RefuseUnread(int index) {
    cardRows->Edit(index, [](CardRow& row) {
        row.resultKind = RowResultKind::Failed;
        row.result = Tr(SeriesText::NotReadable);
    });
    // Every write asked for is in the record, the refused ones too.
    AppendRecordOffThread(RecordOfUnreadCard(cardRows->At(index).card,
                                             RecordProfile{profile_->name, profile_->sha256}));
}

void SeriesWindow::AppendRecordOffThread(RecordEntry entry) {
    const std::string recordPath = QDir::toNativeSeparators(recordPath_).toStdString();
    work_->Run<ImageError>([recordPath, entry] { return AppendToRecord(recordPath, entry); },
                           [this](const ImageError& error) {
                               if (error.Failed()) {
                                   ShowRecordFailure(FileErrorText(error));
                               }
                           });
}

void SeriesWindow::StartWrite(int index, WritePlan plan) {
    const Card card = cardRows->At(index).card;
    cardRows->Edit(index, [&](CardRow& row) {
        row.writeId = card.id;
        row.mediumFailure = false;
        row.resultKind = RowResultKind::Writing;
        row.result = Tr(SeriesText::Writing);
        row.notes.clear();
        row.written.reset();
        row.readBack.reset();
    });
    ++writesRunning_;
    cards_->BeginWrite(card.id);
    const RecordProfile profile{profile_->name, profile_->sha256};
    const std::string recordPath = QDir::toNativeSeparators(recordPath_).toStdString();
    const std::string copies = QDir::toNativeSeparators(CopiesFolder()).toStdString();
    std::vector<SettingChange> changes = profile_->changes;
    for (SettingChange& clear : ClearingChanges(plan.clearSecrets)) {
        changes.push_back(std::move(clear));
    }
    ImageWriteOptions writeOptions;
    writeOptions.create = true;
    writeOptions.verify = true;
    writeOptions.expected = std::move(plan.expected);
    // Another copy of the program on the same card: the one that holds it
    // writes, this one says so soon instead of waiting; the wait covers a
    // read of this window's own card list, which holds a card for a moment.
    writeOptions.waitMs = 500;
    const bool keepCopy = plan.keepCopy;
    // Only a removable volume the system lists is the system's to eject.
    const bool eject = ejectAfterCheck != nullptr && ejectAfterCheck->isChecked() &&
                       card.origin == CardOrigin::Removable;
    const auto write = options_.writeImage;
    const CardId id = card.id;
    work_->Run<WriteOutcome>(
        [=]() {
            WriteOutcome outcome;
            RecordEntry entry;
            if (keepCopy) {
                // The image shown and confirmed is kept before anything is
                // written over it; the write checks that the card still holds it.
                const std::string time = RecordTimeNow();
                std::error_code ignored; // the folder of the record, made as the record's is
                std::filesystem::create_directories(std::filesystem::u8path(copies).parent_path(),
                                                    ignored);
                outcome.copy = KeepCardCopy(copies, time, card, writeOptions.expected.image);
                outcome.copyFailed = outcome.copy.error.Failed();
            }
            if (outcome.copyFailed) {
                outcome.result.outcome = ImageWriteOutcome::NotTaken;
                outcome.result.error = outcome.copy.error;
                entry = RecordOfCardWrite(card, profile, outcome.result);
                entry.result = RecordCopyFailedWord;
            } else {
                outcome.result = write(card.imagePath, changes, writeOptions);
                entry = RecordOfCardWrite(card, profile, outcome.result);
                if (keepCopy && outcome.result.outcome != ImageWriteOutcome::Changed) {
                    entry.copy = outcome.copy.path;
                    entry.copySha256 =
                        QCryptographicHash::hash(
                            QByteArray(
                                reinterpret_cast<const char*>(writeOptions.expected.image.data()),
                                static_cast<int>(writeOptions.expected.image.size())),
                            QCryptographicHash::Sha256)
                            .toHex()
                            .toStdString();
                }
            }
            outcome.recordError = AppendToRecord(recordPath, entry);
            if (eject && WriteSucceeded(outcome.result)) {
                // After the check and its record line, and only then.
                outcome.eject = EjectCard(card.place, card.serial);
            }
            return outcome;
        },
        [this, id](const WriteOutcome& outcome) { WriteDone(id, outcome); });
}

void SeriesWindow::WriteDone(CardId id, const WriteOutcome& outcome) {
    --writesRunning_;
    cards_->EndWrite(id);
    if (closeWhenWritten_ && writesRunning_ == 0) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    if (outcome.recordError.Failed()) {
        ShowRecordFailure(FileErrorText(outcome.recordError));
    }
    const ImageWriteResult& result = outcome.result;
    int index = cardRows->RowOf(id);
    bool pulled = false;
    if (index < 0) {
        // Pulled during the write: its row stayed, greyed, without the list's id.
        for (int i = 0; i < cardRows->Count() && index < 0; ++i) {
            const CardRow& row = cardRows->At(i);
            if (row.card.id == 0 && row.Writing() && row.writeId == id) {
                index = i;
            }
        }
        pulled = index >= 0;
    }
    if (index < 0) {
        return; // the record has it
    }
    cardRows->Edit(index, [&](CardRow& row) {
        row.writeId = 0;
        row.mediumFailure = MediumFailure(result);
        row.notes = RewriteNoteTexts(result.report);
        if (outcome.copyFailed) {
            row.resultKind = RowResultKind::Failed;
            row.result = Tr(SeriesText::CopyNotKept).arg(FileErrorText(outcome.copy.error));
        } else if (result.outcome == ImageWriteOutcome::Changed) {
            row.resultKind = RowResultKind::Changed;
            row.result = Tr(SeriesText::CardChanged);
        } else if (pulled && !WriteSucceeded(result)) {
            row.resultKind = RowResultKind::Pulled;
            row.result = Tr(SeriesText::PulledDuringWrite);
        } else {
            row.resultKind = WriteSucceeded(result) ? RowResultKind::Done : RowResultKind::Failed;
            row.result = WriteResultText(result);
            if (outcome.eject.outcome == EjectOutcome::Ejected) {
                row.ejected = true;
                row.result = Tr(SeriesText::Ejected);
            } else if (outcome.eject.outcome == EjectOutcome::NotEjected) {
                // Still written and checked; why it could not be let go.
                row.notes
                    << Tr(SeriesText::NotEjected).arg(Tr(EjectFailureText(outcome.eject.failure)));
            }
        }
        if (!outcome.copy.path.empty() && result.outcome != ImageWriteOutcome::Changed) {
            row.notes << Tr(SeriesText::CopyKept)
                             .arg(QDir::toNativeSeparators(
                                 QString::fromStdString(outcome.copy.path)));
        }
        if (result.outcome == ImageWriteOutcome::Changed) {
            // Another image than shown: the card is read again as newly inserted.
            row.automatic = false;
        } else if (result.identityKnown) {
            row.written = result.identity; // what this write left, good or failed
        }
        if (result.outcome == ImageWriteOutcome::VerifyFailed && !result.readBack.empty()) {
            // What the check read is what the card holds, whatever a later
            // read through the system's copy says.
            CardImageRead read;
            read.exists = true;
            read.size = result.readBack.size();
            read.length = result.readBack.size();
            read.image = result.readBack;
            read.image.resize(ImageSize, 0x00);
            row.readBack = ClassifyCardRead(read, &profile_->changes);
        }
    });
    if (pulled && cardRows->At(index).resultKind != RowResultKind::Pulled) {
        // Done before it went: nothing more to tell of a card not there.
        if (cardRows->At(index).resultKind == RowResultKind::Done) {
            cardRows->Remove(index);
        }
    }
    UpdateButtons();
}

} // namespace brenvola
