// The record of writes: where it is, changing it, handing it to the desktop.

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include "series/file_choice.h"
#include "series/file_opening.h"
#include "series/series_boxes.h"
#include "series/series_settings.h"
#include "series/series_texts.h"
#include "series/series_window.h"

namespace brenvola {

QString DefaultRecordPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("Brenvola/gravacoes.jsonl"));
}

void SeriesWindow::SetRecordPath(const QString& path) {
    recordPath_ = QFileInfo(path).absoluteFilePath();
    recordName->setText(QDir::toNativeSeparators(recordPath_));
    recordProblem->hide();
}

void SeriesWindow::ChangeRecordClick() {
    // Lines are appended to the file chosen: choosing one that exists is no
    // overwrite.
    const QString path = ChooseFileToSave(this, Tr(SeriesText::ChooseRecord), recordPath_,
                                          SeriesText::RecordFilters, false);
    if (!path.isEmpty()) {
        SetRecordPath(path);
        RememberRecordPath(recordPath_);
    }
}

void SeriesWindow::OpenRecordClick() {
    const QString shownPath = QDir::toNativeSeparators(recordPath_);
    if (!QFileInfo(recordPath_).isFile()) {
        ShowNote(this, Tr(SeriesText::RecordMissing).arg(shownPath));
        return;
    }
    // Where no program takes a .jsonl, the system's editor or the folder;
    // where nothing came at all, the user is told where the record is.
    QPointer<SeriesWindow> window(this);
    ShowFileToUser(this, recordPath_, [window, shownPath](bool shown) {
        if (!shown && window) {
            ShowNote(window, Tr(SeriesText::RecordNotShown).arg(shownPath));
        }
    });
}

void SeriesWindow::ShowRecordFailure(const QString& reason) {
    recordProblem->setText(Tr(SeriesText::RecordFailed).arg(reason));
    recordProblem->show();
}

} // namespace brenvola
