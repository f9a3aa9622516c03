/*
 * Builds the series window, ties its controls to their handlers and governs how it closes.
 * Construction has a fixed order: widgets, restored choices, connections, and only then the
 * background work and the card list, whose news is posted from another thread to this one. Changed
 * rows refresh the details pane, while RunCount reports finished cards to CardFinished for the
 * count line and the sound. Closing depends on writesRunning_: the first close during a write is
 * put off, and a request to end puts a time limit on the wait.
 */
#include "series/series_window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include "image/setting_rules.h"
#include "series/background_work.h"
#include "series/card_eject.h"
#include "series/end_requests.h"
#include "series/result_delegate.h"
#include "series/run_count.h"
#include "series/series_settings.h"
#include "series/series_texts.h"

namespace brenvola {

namespace {

// The object name is not shown to the user: it is what findChild and style sheets find the widget
// by.
QPushButton* Button(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A table view of rows, read-only, a row at a time.
QTableView* Table(const char* name, QWidget* parent, QAbstractItemModel* rows) {
    auto* table = new QTableView(parent);
    table->setObjectName(QString::fromLatin1(name));
    // The view does not take the model over; the model's own parent decides how long it lives.
    table->setModel(rows);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    // Rows as high as a line of text and an icon: more rows on a small screen.
    const int rowHeight = std::max(table->fontMetrics().height() + 6, 20);
    // A font 15 pixels high gives rows of 21; one of 12 would give 18 and is raised to 20. The
    // minimum is set first because a section may not be smaller than it.
    table->verticalHeader()->setMinimumSectionSize(rowHeight);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Tab moves on to the next control, not the next cell.
    table->setTabKeyNavigation(false);
    return table;
}

// A table of texts: a view and the model of its rows.
QTableView* Table(const std::vector<const char*>& columns, const char* name, QWidget* parent,
                  QStandardItemModel*& rows) {
    rows = new QStandardItemModel(0, static_cast<int>(columns.size()), parent);
    QStringList headers;
    for (const char* column : columns) {
        headers << Tr(column);
    }
    rows->setHorizontalHeaderLabels(headers);
    QTableView* table = Table(name, parent, rows);
    // The model had to exist before its view, so it first belonged to the parent. From here it
    // goes when the table goes, and the caller's pointer is good for just as long.
    rows->setParent(table);
    return table;
}

QCheckBox* Check(const char* text, const char* name, QWidget* parent) {
    auto* check = new QCheckBox(Tr(text), parent);
    check->setObjectName(QString::fromLatin1(name));
    return check;
}

// A line that tells, as high as lines of text whether it tells or not: what
// it says appearing or going moves nothing.
void KeepPlace(QLabel* label, int lines) {
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With a line spacing of 16 and no margins, two lines make 32 pixels; text that wraps to a
    // third line is cut.
    label->setFixedHeight(label->fontMetrics().lineSpacing() * lines +
                          label->contentsMargins().top() + label->contentsMargins().bottom());
    // sizePolicy gives a copy, so the changes count only once it is set back. Ignored keeps a long
    // text from widening the column, and the retained size holds the place while the label is
    // hidden.
    QSizePolicy policy = label->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
}

} // namespace

SeriesWindow::SeriesWindow(SeriesOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window), options_(std::move(options)) {
    setObjectName(QStringLiteral("SeriesWindow"));
    setWindowTitle(Tr(SeriesText::WindowTitle));
    setWindowIcon(QIcon(QStringLiteral(":/brenvola-series/brenvola.png")));
    // An empty function in the options stands for the real one. Filling it in here lets later
    // calls go without a check.
    if (!options_.writeImage) {
        options_.writeImage = WriteImageChanges;
    }
    if (!options_.playSound) {
        options_.playSound = PlayCardSound;
    }
    BuildLayout();
    ColourProblemLines();
    // Restored before BindEvents, so that setting the check boxes reaches no handler and writes
    // nothing back to the settings.
    const RememberedChoices choices = LoadRememberedChoices();
    RestoreChoices(choices);
    BindEvents();
    // The path in the options wins, then the one the user chose, then the default. SetRecordPath
    // does not store it, so a path given in the options leaves the remembered one alone.
    QString recordPath = options_.recordPath;
    if (recordPath.isEmpty()) {
        recordPath = choices.recordPath.isEmpty() ? DefaultRecordPath() : choices.recordPath;
    }
    SetRecordPath(recordPath);
    ShowProfile();

    work_ = std::make_unique<BackgroundWork>(this);
    cards_ = std::make_unique<CardList>(options_.cards);
    // The list tells from its own thread; the rows change on this one.
    const auto post = work_->Poster();
    // The outer function runs on the list's thread and does nothing but post. It holds its own
    // copy of the poster and so does not reach through work_ from there.
    cards_->SetChangesReady([post, this] { post([this] { TakeCardChanges(); }); });
    // Called with the callback in place, so that changes told from now on lead to TakeCardChanges.
    cards_->Refresh();
    ReopenLastProfile(choices.profilePath);
}

void SeriesWindow::changeEvent(QEvent* event) {
    // The check on profileProblem passes over palette changes that come before BuildLayout has
    // made the labels.
    if (event->type() == QEvent::PaletteChange && profileProblem) {
        ColourProblemLines();
    }
    QWidget::changeEvent(event);
}

// Colours the labels and not the window: setting the window's own palette from changeEvent would
// send it another PaletteChange. Each label's palette is copied first, so that only its text
// colour changes.
void SeriesWindow::ColourProblemLines() {
    const QColor colour = ProblemTextColor(palette());
    for (QLabel* line : {profileProblem, recordProblem}) {
        QPalette own = line->palette();
        own.setColor(QPalette::WindowText, colour);
        line->setPalette(own);
    }
}

// With closeWhenWritten_ already set, a close goes through even while writes run. That is how the
// timer in EndRequested gets past this check, and why a request to end never opens the box.
void SeriesWindow::closeEvent(QCloseEvent* event) {
    if (writesRunning_ > 0 && !closeWhenWritten_) {
        // Set before the box opens: exec runs an event loop of its own, in which writes can finish
        // and further closes can arrive.
        closeWhenWritten_ = true;
        event->ignore();
        QMessageBox box(QMessageBox::NoIcon, Tr(SeriesText::BoxTitle),
                        Tr(SeriesText::ClosingAfterWrites), QMessageBox::NoButton, this);
        QPushButton* wait = box.addButton(Tr(SeriesText::WaitButton), QMessageBox::AcceptRole);
        box.setDefaultButton(wait);
        // Enter and Escape give the same answer, since waiting is the only one offered.
        box.setEscapeButton(wait);
        box.exec();
        return;
    }
    // Reached only by a close that goes ahead, so one that was put off stores no geometry.
    RememberGeometry(saveGeometry());
    QWidget::closeEvent(event);
}

// A repeated request returns at once, which keeps it from starting a second timer.
void SeriesWindow::EndRequested() {
    if (ending_) {
        return;
    }
    ending_ = true;
    closeWhenWritten_ = true;
    if (writesRunning_ == 0) {
        close();
        return;
    }
    // The longest wait: after EndRequestWaitMs the window closes even if a write is still running.
    // With this as its context, the timer's call is dropped if the window is destroyed sooner.
    QTimer::singleShot(EndRequestWaitMs, this, [this] { close(); });
}

// Needs work_, which the constructor makes near its end and the destructor drops first.
bool SeriesWindow::FinishWrites(int ms) const {
    return work_->WaitUntilIdle(ms);
}

SeriesWindow::~SeriesWindow() {
    // Nothing the list or a write still says reaches a window going away.
    work_.reset();
    // Reset by hand, after work_, so that the order does not hang on how the members are declared.
    cards_.reset();
}

// Runs before the rest of the constructor touches a widget. Qt's parents own what is made here;
// the members only point to it.
void SeriesWindow::BuildLayout() {
    // The profile in a column of its own beside the cards, so that its
    // every setting and a dozen cards are seen at once on a 1366x768 screen.
    auto* profileGroup = new QGroupBox(Tr(SeriesText::ProfileGroup), this);
    profileName = new QLabel(Tr(SeriesText::NoProfile), profileGroup);
    profileName->setObjectName(QStringLiteral("profileName"));
    profileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    KeepPlace(profileName, 2);
    openProfileButton = Button(SeriesText::OpenProfile, "openProfileButton", profileGroup);
    createProfileButton = Button(SeriesText::CreateProfile, "createProfileButton", profileGroup);
    includeSecretsCheck = Check(SeriesText::IncludeSecrets, "includeSecretsCheck", profileGroup);
    profileProblem = new QLabel(profileGroup);
    profileProblem->setObjectName(QStringLiteral("profileProblem"));
    KeepPlace(profileProblem, 2);
    profileProblem->hide();
    // This form of Table also makes the model and hands it back through profileRows.
    profileSettings = Table({SeriesText::SettingColumn, SeriesText::ValueColumn}, "profileSettings",
                            profileGroup, profileRows);
    profileSettings->setSelectionMode(QAbstractItemView::NoSelection);
    // Every caption whole, and room beside it for a server's name.
    int captionWidth = 0;
    for (const SettingField& field : WindowFields) {
        captionWidth = std::max(
            captionWidth, profileSettings->fontMetrics().horizontalAdvance(Tr(field.caption)));
    }
    captionWidth += 16;
    profileSettings->setColumnWidth(0, captionWidth);
    // If the widest caption takes 150 pixels and an x takes 6, the column is 166 wide and the
    // table at least 166 + 180 = 346.
    profileSettings->setMinimumWidth(
        captionWidth +
        profileSettings->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('x'))));

    auto* profileButtons = new QHBoxLayout;
    profileButtons->addWidget(openProfileButton);
    profileButtons->addWidget(createProfileButton);
    profileButtons->addStretch();
    auto* profileLayout = new QVBoxLayout(profileGroup);
    profileLayout->addLayout(profileButtons);
    profileLayout->addWidget(includeSecretsCheck);
    profileLayout->addWidget(profileName);
    profileLayout->addWidget(profileProblem);
    profileLayout->addWidget(profileSettings, 1);

    auto* cardsGroup = new QGroupBox(Tr(SeriesText::CardsGroup), this);
    cardRows = new CardRowsModel(cardsGroup);
    cardTable = Table("cardTable", cardsGroup, cardRows);
    cardTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cardTable->setItemDelegateForColumn(ResultColumn, new ResultDelegate(cardTable));
    // Every column as wide as what it holds, but the place, cut in its
    // middle when long (its tip has it whole); the details take the rest.
    cardTable->setTextElideMode(Qt::ElideMiddle);
    cardTable->setColumnWidth(
        PlaceColumn, cardTable->fontMetrics().horizontalAdvance(QString(14, QLatin1Char('x'))));
    // These are column numbers, not the texts of the same names in SeriesText.
    for (const int column : {LabelColumn, StateColumn, ResultColumn}) {
        cardTable->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // The chosen card's details in full, however long: under the table,
    // always there, as high as six lines.
    cardDetails = new QPlainTextEdit(cardsGroup);
    cardDetails->setObjectName(QStringLiteral("cardDetails"));
    cardDetails->setReadOnly(true);
    cardDetails->setTabChangesFocus(true);
    cardDetails->setPlaceholderText(Tr(SeriesText::DetailsPlaceholder));
    // With a line spacing of 16, a frame of 1 and a document margin of 4, the height is 96 + 2 * 5
    // = 106 pixels.
    cardDetails->setFixedHeight(cardDetails->fontMetrics().lineSpacing() * 6 +
                                2 * (cardDetails->frameWidth() +
                                     static_cast<int>(cardDetails->document()->documentMargin())));
    runCountLine = new QLabel(cardsGroup);
    runCountLine->setObjectName(QStringLiteral("runCountLine"));
    ejectAfterCheck = Check(SeriesText::EjectAfterVerification, "ejectAfterCheck", cardsGroup);
    soundCheck = Check(SeriesText::SoundCheck, "soundCheck", cardsGroup);
    addFolderButton = Button(SeriesText::AddFolder, "addFolderButton", cardsGroup);
    clearPulledButton = Button(SeriesText::ClearPulled, "clearPulledButton", cardsGroup);
    writeButton = Button(SeriesText::Write, "writeButton", cardsGroup);
    writeAllButton = Button(SeriesText::WriteAll, "writeAllButton", cardsGroup);
    writeInsertedCheck = Check(SeriesText::WriteInserted, "writeInsertedCheck", cardsGroup);
    auto* cardButtons = new QHBoxLayout;
    cardButtons->addWidget(addFolderButton);
    cardButtons->addWidget(writeButton);
    cardButtons->addWidget(writeAllButton);
    cardButtons->addStretch();
    cardButtons->addWidget(clearPulledButton);
    auto* cardChoices = new QHBoxLayout;
    cardChoices->addWidget(writeInsertedCheck);
    cardChoices->addWidget(ejectAfterCheck);
    cardChoices->addWidget(soundCheck);
    cardChoices->addStretch();
    auto* cardsLayout = new QVBoxLayout(cardsGroup);
    cardsLayout->addWidget(runCountLine);
    cardsLayout->addWidget(cardTable, 1);
    cardsLayout->addWidget(cardDetails);
    cardsLayout->addLayout(cardButtons);
    cardsLayout->addLayout(cardChoices);

    auto* recordGroup = new QGroupBox(Tr(SeriesText::RecordGroup), this);
    recordName = new QLabel(recordGroup);
    recordName->setObjectName(QStringLiteral("recordName"));
    recordName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path does not widen the window; what does not fit is cut.
    recordName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    recordProblem = new QLabel(recordGroup);
    recordProblem->setObjectName(QStringLiteral("recordProblem"));
    KeepPlace(recordProblem, 2);
    recordProblem->hide();
    changeRecordButton = Button(SeriesText::ChangeRecord, "changeRecordButton", recordGroup);
    openRecordButton = Button(SeriesText::OpenRecord, "openRecordButton", recordGroup);
    auto* recordRow = new QHBoxLayout;
    recordRow->addWidget(recordName, 1);
    recordRow->addWidget(changeRecordButton);
    recordRow->addWidget(openRecordButton);
    auto* recordLayout = new QVBoxLayout(recordGroup);
    recordLayout->addLayout(recordRow);
    recordLayout->addWidget(recordProblem);

    auto* cardsColumn = new QVBoxLayout;
    cardsColumn->addWidget(cardsGroup, 1);
    cardsColumn->addWidget(recordGroup);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(profileGroup);
    // The stretch gives the cards the extra width when the window grows.
    layout->addLayout(cardsColumn, 1);
    // A first size only: RestoreChoices runs later and replaces it when a geometry was stored.
    resize(1300, 680);

    // Made here because BindEvents sets its callback. The line gets its first text by hand, as
    // that callback is not there yet.
    runCount_ = new RunCount(cardRows);
    runCountLine->setText(runCount_->Text());
}

void SeriesWindow::RestoreChoices(const RememberedChoices& choices) {
    // The default counts only while the user has never touched the box; a stored false stays
    // false.
    ejectAfterCheck->setChecked(
        choices.ejectAfterVerification.value_or(EjectAfterVerificationByDefault()));
    soundCheck->setChecked(choices.sound);
    // The automatic mode is never kept: a card inserted before the user
    // looked is not written.
    writeInsertedCheck->setChecked(false);
    if (!choices.geometry.isEmpty()) {
        restoreGeometry(choices.geometry);
    }
}

void SeriesWindow::ShowChosenDetails() {
    const QModelIndexList chosen = cardTable->selectionModel()->selectedRows();
    // With several rows selected, the first in the selection is shown; -1 stands for none.
    const int row = chosen.isEmpty() ? -1 : chosen.first().row();
    const QString details =
        row >= 0 && row < cardRows->Count() ? FullDetails(cardRows->At(row)) : QString();
    // Setting the text again would lose the scroll position and any marked text, and dataChanged
    // comes for other rows too. Only a real difference is therefore written.
    if (cardDetails->toPlainText() != details) {
        cardDetails->setPlainText(details);
    }
}

// The count line follows every change reported, but only Done and Failed have a sound; other kinds
// stay silent.
void SeriesWindow::CardFinished(RowResultKind finished) {
    runCountLine->setText(runCount_->Text());
    if (soundCheck->isChecked() &&
        (finished == RowResultKind::Done || finished == RowResultKind::Failed)) {
        options_.playSound(finished == RowResultKind::Done ? CardSound::Done : CardSound::Failed);
    }
}

void SeriesWindow::BindEvents() {
    connect(openProfileButton, &QPushButton::clicked, this, [this] { OpenProfileClick(); });
    connect(createProfileButton, &QPushButton::clicked, this, [this] { CreateProfileClick(); });
    connect(addFolderButton, &QPushButton::clicked, this, [this] { AddFolderClick(); });
    connect(clearPulledButton, &QPushButton::clicked, this, [this] { ClearPulledClick(); });
    connect(writeButton, &QPushButton::clicked, this, [this] { WriteClick(); });
    connect(writeAllButton, &QPushButton::clicked, this, [this] { WriteAllClick(); });
    connect(changeRecordButton, &QPushButton::clicked, this, [this] { ChangeRecordClick(); });
    connect(openRecordButton, &QPushButton::clicked, this, [this] { OpenRecordClick(); });
    connect(writeInsertedCheck, &QCheckBox::toggled, this,
            [this](bool on) { WriteInsertedToggled(on); });
    // The selection model is the one setModel gave the table. Setting another model later would
    // replace it and leave this connection behind.
    connect(cardTable->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        UpdateButtons();
        ShowChosenDetails();
    });
    // The chosen card's details can change while the selection stays the same, so the rows are
    // followed as well.
    connect(cardRows, &QAbstractItemModel::dataChanged, this, [this] { ShowChosenDetails(); });
    connect(cardRows, &QAbstractItemModel::rowsRemoved, this, [this] { ShowChosenDetails(); });
    runCount_->SetOnChange([this](RowResultKind finished) { CardFinished(finished); });
    // Connected after RestoreChoices, so that a default which was only applied is not stored as if
    // the user had chosen it.
    connect(ejectAfterCheck, &QCheckBox::toggled, this,
            [](bool on) { RememberEjectAfterVerification(on); });
    connect(soundCheck, &QCheckBox::toggled, this, [](bool on) { RememberSound(on); });
}

} // namespace brenvola
