#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/card.h"
#include "cards/card_list.h"
#include "cards/card_record.h"
#include "image/image_error.h"
#include "image/image_format.h"
#include "profile/image_write.h"
#include "profile/profile_check.h"
#include "profile/profile_file.h"
#include "series/card_rows.h"
#include "series/card_sound.h"
#include "series/series_settings.h"

namespace brenvola {

class BackgroundWork;
class RunCount;

// What the window is started with; the program takes the defaults, tests
// narrow them.
struct SeriesOptions {
    CardListOptions cards; // which cards, how often, how they are read
    QString recordPath;    // empty: DefaultRecordPath()
    // The write of one card; empty: WriteImageChanges. Called off the
    // window's thread.
    std::function<ImageWriteResult(const std::string& imagePath,
                                   const std::vector<SettingChange>& changes,
                                   const ImageWriteOptions& options)>
        writeImage;

    // The sound at the end of a card; empty: PlayCardSound.
    std::function<void(CardSound)> playSound;

    // The read of a profile's file; empty: ReadProfileFile. The last
    // profile's, at start, is called off the window's thread.
    std::function<ProfileFile(const std::string& path)> readProfile;
};

// Documents/Brenvola/gravacoes.jsonl of the user.
QString DefaultRecordPath();

// The window that writes one profile onto every card inserted: the profile
// and its settings at the top, one row per card below, the record at the
// bottom. Every card is read and written off this thread; the window only
// shows what comes back.
class SeriesWindow : public QWidget {
public:
    explicit SeriesWindow(SeriesOptions options = {}, QWidget* parent = nullptr);
    ~SeriesWindow() override;

    // The profile: its name, its settings (caption, value), the refusal.
    QLabel* profileName = nullptr;
    QTableView* profileSettings = nullptr;
    QStandardItemModel* profileRows = nullptr;
    QLabel* profileProblem = nullptr;
    QPushButton* openProfileButton = nullptr;
    QPushButton* createProfileButton = nullptr;
    QCheckBox* includeSecretsCheck = nullptr;

    // The cards: one row each.
    QTableView* cardTable = nullptr;
    CardRowsModel* cardRows = nullptr;
    QPushButton* addFolderButton = nullptr;
    QPushButton* clearPulledButton = nullptr;
    QPushButton* writeButton = nullptr;
    QPushButton* writeAllButton = nullptr;
    QCheckBox* writeInsertedCheck = nullptr;

    // The record of writes.
    QLabel* recordName = nullptr;
    QLabel* recordProblem = nullptr;
    QPushButton* changeRecordButton = nullptr;
    QPushButton* openRecordButton = nullptr;

    // Seen at a glance, and kept between runs: the chosen row's details in
    // full, this run's count, the eject and the sound.
    QPlainTextEdit* cardDetails = nullptr;
    QLabel* runCountLine = nullptr;
    QCheckBox* ejectAfterCheck = nullptr;
    QCheckBox* soundCheck = nullptr;

    enum CardColumn {
        PlaceColumn = CardRowsModel::PlaceColumn,
        LabelColumn = CardRowsModel::LabelColumn,
        StateColumn = CardRowsModel::StateColumn,
        ResultColumn = CardRowsModel::ResultColumn,
        DetailsColumn = CardRowsModel::DetailsColumn,
    };

    // What "Abrir perfil…" does once a file is chosen; true when taken.
    bool OpenProfile(const QString& path);
    bool HasProfile() const { return profile_.has_value(); }
    // The last run's profile is still being read (a slow or absent drive
    // holds that read only, never the window).
    bool ReadingLastProfile() const { return readingLastProfile_; }

    QString RecordPath() const { return recordPath_; }
    // Where the copies of overwritten images are kept: "cópias" beside the record.
    QString CopiesFolder() const;
    void SetRecordPath(const QString& path);

    // The card list under the rows, for adding folders and looking now.
    CardList& Cards() { return *cards_; }
    // The row of the card at place (UTF-8), or -1.
    int RowOf(const std::string& place) const;
    // Writes in progress.
    int WritesRunning() const { return writesRunning_; }

    // The system asks the program to end (end_requests.h): no new write
    // starts, the cards in hand are finished and recorded, then the window
    // closes, without a question (nobody may be there to answer it), or
    // after EndRequestWaitMs for a card that hangs.
    void EndRequested();
    // Waits up to ms for the writes in hand, off the window's events.
    bool FinishWrites(int ms) const;

protected:
    // A write in progress is not cut off: the window closes once the last
    // one ends, or at a second close (a card that hangs).
    void closeEvent(QCloseEvent* event) override;
    // A new palette (a dark theme chosen): the problem lines follow it.
    void changeEvent(QEvent* event) override;

private:
    void ColourProblemLines();

    struct Profile {
        QString path;
        std::string name;   // the file's name, for the record
        std::string sha256; // of the file's bytes
        std::vector<SettingChange> changes;
    };

    // A card's image as read for a profile.
    struct CardImage {
        ImageError error;
        std::uint8_t bytes[ImageSize] = {};
        std::size_t length = 0;
    };

    void BuildLayout();
    void BindEvents();
    void ShowProfile();
    void UpdateButtons();
    QString SelectedCardFolder() const;

    void OpenProfileClick();
    void CreateProfileClick();
    void SaveProfileOf(const CardImage& read, bool secrets);
    void AddFolderClick();
    void WriteClick();
    void WriteAllClick();
    void WriteInsertedToggled(bool on);
    void ChangeRecordClick();
    void OpenRecordClick();

    struct WriteOutcome;
    // A write asked for: what the card must still hold, whether a copy of it
    // is kept first, and the secrets of the card's the user chose to clear.
    struct WritePlan {
        ImageExpectation expected;
        bool keepCopy = false;
        std::vector<SettingId> clearSecrets;
    };

    void TakeCardChanges();
    void CardCame(const Card& card, std::vector<int>& leaving);
    void CardLeft(int index);
    void Reconsider(CardRow& row, const Card& card);
    void NewInsertion(CardRow& row);
    void ClearPulledClick();
    void WriteAutomatically(int index);
    void WriteRows(const std::vector<CardId>& ids);
    void WriteConfirmed(const std::vector<CardId>& ids);
    std::vector<CardId> WaitingCards() const;
    bool ConfirmOverwrite(const std::vector<CardRow>& rows, bool& clearSecrets);
    void RefuseUnread(int index);
    void StartWrite(int index, WritePlan plan);
    void WriteDone(CardId id, const WriteOutcome& outcome);
    void AppendRecordOffThread(RecordEntry entry);
    void ShowRecordFailure(const QString& reason);

    // What is seen at a glance and what is kept (series_window.cpp).
    void RestoreChoices(const RememberedChoices& choices);
    void ReopenLastProfile(const QString& path);
    // A profile's file, read, is checked and, when good, becomes the one
    // written (series_profile.cpp); true when taken.
    bool TakeProfile(const QString& path, ProfileFile file);
    void ShowChosenDetails();
    void CardFinished(RowResultKind finished);
    RunCount* runCount_ = nullptr;

    SeriesOptions options_;
    std::optional<Profile> profile_;
    QString recordPath_;
    int writesRunning_ = 0;
    // Each profile opened counts: the last run's, read late, gives way to a
    // profile chosen meanwhile.
    int profileOpenings_ = 0;
    bool readingLastProfile_ = false;
    bool closeWhenWritten_ = false;
    bool ending_ = false; // the system asked the program to end
    std::unique_ptr<BackgroundWork> work_;
    std::unique_ptr<CardList> cards_;
};

} // namespace brenvola
