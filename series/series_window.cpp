#include "series/series_window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include "series/background_work.h"
#include "series/end_requests.h"
#include "series/series_texts.h"

namespace brenvola {

namespace {

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(Tr(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A table view of rows, read-only, a row at a time.
QTableView* Table(const char* name, QWidget* parent, QAbstractItemModel* rows) {
    auto* table = new QTableView(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setModel(rows);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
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
    rows->setParent(table);
    return table;
}

} // namespace

SeriesWindow::SeriesWindow(SeriesOptions options, QWidget* parent)
    : QWidget(parent, Qt::Window), options_(std::move(options)) {
    setObjectName(QStringLiteral("SeriesWindow"));
    setWindowTitle(Tr(SeriesText::WindowTitle));
    setWindowIcon(QIcon(QStringLiteral(":/brenvola-series/brenvola.png")));
    if (!options_.writeImage) {
        options_.writeImage = WriteImageChanges;
    }
    BuildLayout();
    BindEvents();
    SetRecordPath(options_.recordPath.isEmpty() ? DefaultRecordPath() : options_.recordPath);
    ShowProfile();

    work_ = std::make_unique<BackgroundWork>(this);
    cards_ = std::make_unique<CardList>(options_.cards);
    // The list tells from its own thread; the rows change on this one.
    const auto post = work_->Poster();
    cards_->SetChangesReady([post, this] { post([this] { TakeCardChanges(); }); });
    cards_->Refresh();
}

void SeriesWindow::closeEvent(QCloseEvent* event) {
    if (writesRunning_ > 0 && !closeWhenWritten_) {
        closeWhenWritten_ = true;
        event->ignore();
        QMessageBox box(QMessageBox::NoIcon, Tr(SeriesText::BoxTitle),
                        Tr(SeriesText::ClosingAfterWrites), QMessageBox::NoButton, this);
        QPushButton* wait = box.addButton(Tr(SeriesText::WaitButton), QMessageBox::AcceptRole);
        box.setDefaultButton(wait);
        box.setEscapeButton(wait);
        box.exec();
        return;
    }
    QWidget::closeEvent(event);
}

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
    QTimer::singleShot(EndRequestWaitMs, this, [this] { close(); });
}

bool SeriesWindow::FinishWrites(int ms) const {
    return work_->WaitUntilIdle(ms);
}

SeriesWindow::~SeriesWindow() {
    // Nothing the list or a write still says reaches a window going away.
    work_.reset();
    cards_.reset();
}

void SeriesWindow::BuildLayout() {
    auto* profileGroup = new QGroupBox(Tr(SeriesText::ProfileGroup), this);
    profileName = new QLabel(Tr(SeriesText::NoProfile), profileGroup);
    profileName->setObjectName(QStringLiteral("profileName"));
    profileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    openProfileButton = Button(SeriesText::OpenProfile, "openProfileButton", profileGroup);
    createProfileButton = Button(SeriesText::CreateProfile, "createProfileButton", profileGroup);
    includeSecretsCheck = new QCheckBox(Tr(SeriesText::IncludeSecrets), profileGroup);
    includeSecretsCheck->setObjectName(QStringLiteral("includeSecretsCheck"));
    profileProblem = new QLabel(profileGroup);
    profileProblem->setObjectName(QStringLiteral("profileProblem"));
    profileProblem->setWordWrap(true);
    profileProblem->setStyleSheet(QStringLiteral("color: #b00000"));
    profileProblem->hide();
    profileSettings = Table({SeriesText::SettingColumn, SeriesText::ValueColumn}, "profileSettings",
                            profileGroup, profileRows);
    profileSettings->setSelectionMode(QAbstractItemView::NoSelection);
    profileSettings->setColumnWidth(0, 200);

    auto* profileButtons = new QHBoxLayout;
    profileButtons->addWidget(openProfileButton);
    profileButtons->addWidget(createProfileButton);
    profileButtons->addWidget(includeSecretsCheck);
    profileButtons->addStretch();
    auto* profileLayout = new QVBoxLayout(profileGroup);
    profileLayout->addLayout(profileButtons);
    profileLayout->addWidget(profileName);
    profileLayout->addWidget(profileProblem);
    profileLayout->addWidget(profileSettings);

    auto* cardsGroup = new QGroupBox(Tr(SeriesText::CardsGroup), this);
    cardRows = new CardRowsModel(cardsGroup);
    cardTable = Table("cardTable", cardsGroup, cardRows);
    cardTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Every column as wide as what it holds; the details take the rest.
    for (const int column : {PlaceColumn, LabelColumn, StateColumn, ResultColumn}) {
        cardTable->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    addFolderButton = Button(SeriesText::AddFolder, "addFolderButton", cardsGroup);
    clearPulledButton = Button(SeriesText::ClearPulled, "clearPulledButton", cardsGroup);
    writeButton = Button(SeriesText::Write, "writeButton", cardsGroup);
    writeAllButton = Button(SeriesText::WriteAll, "writeAllButton", cardsGroup);
    writeInsertedCheck = new QCheckBox(Tr(SeriesText::WriteInserted), cardsGroup);
    writeInsertedCheck->setObjectName(QStringLiteral("writeInsertedCheck"));
    auto* cardButtons = new QHBoxLayout;
    cardButtons->addWidget(addFolderButton);
    cardButtons->addWidget(writeButton);
    cardButtons->addWidget(writeAllButton);
    cardButtons->addWidget(writeInsertedCheck);
    cardButtons->addStretch();
    cardButtons->addWidget(clearPulledButton);
    auto* cardsLayout = new QVBoxLayout(cardsGroup);
    cardsLayout->addWidget(cardTable);
    cardsLayout->addLayout(cardButtons);

    auto* recordGroup = new QGroupBox(Tr(SeriesText::RecordGroup), this);
    recordName = new QLabel(recordGroup);
    recordName->setObjectName(QStringLiteral("recordName"));
    recordName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    recordProblem = new QLabel(recordGroup);
    recordProblem->setObjectName(QStringLiteral("recordProblem"));
    recordProblem->setWordWrap(true);
    recordProblem->setStyleSheet(QStringLiteral("color: #b00000"));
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

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(profileGroup, 2);
    layout->addWidget(cardsGroup, 3);
    layout->addWidget(recordGroup);
    resize(980, 680);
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
    connect(cardTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateButtons(); });
}

} // namespace brenvola
