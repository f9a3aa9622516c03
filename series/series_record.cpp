// The record of writes: where it is, changing it, handing it to the desktop.

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

#include "series/file_choice.h"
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
    }
}

void SeriesWindow::OpenRecordClick() {
    if (!QFileInfo(recordPath_).isFile()) {
        QMessageBox box(QMessageBox::NoIcon, Tr(SeriesText::BoxTitle),
                        Tr(SeriesText::RecordMissing).arg(QDir::toNativeSeparators(recordPath_)),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(recordPath_));
}

void SeriesWindow::ShowRecordFailure(const QString& reason) {
    recordProblem->setText(Tr(SeriesText::RecordFailed).arg(reason));
    recordProblem->show();
}

} // namespace brenvola
