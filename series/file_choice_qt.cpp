/*
 * Passes each choice on to QFileDialog's static functions, which wait for the user and return an
 * empty string on cancel. The two file dialogs first have their types joined by QtFilter into the
 * single string Qt expects.
 */
#include "series/file_choice.h"

#include <QFileDialog>
#include <QStringList>

namespace brenvola {

namespace {

// "Perfis (*.json *.jsonl);;Todos os arquivos (*)"
QString QtFilter(const std::vector<FileFilter>& filters) {
    QStringList entries;
    for (const FileFilter& filter : filters) {
        entries << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(filter.name),
                                                 QString::fromUtf8(filter.patterns));
    }
    // Qt splits its list of types at the double semicolon; an empty vector gives an empty string,
    // which sets no filter.
    return entries.join(QStringLiteral(";;"));
}

} // namespace

QString ChooseFileToOpen(QWidget* parent, const QString& title, const QString& folder,
                         const std::vector<FileFilter>& filters) {
    return QFileDialog::getOpenFileName(parent, title, folder, QtFilter(filters));
}

QString ChooseFileToSave(QWidget* parent, const QString& title, const QString& suggested,
                         const std::vector<FileFilter>& filters, bool confirmOverwrite) {
    // The null pointer is where Qt would report the filter picked, which is not wanted here.
    return QFileDialog::getSaveFileName(parent, title, suggested, QtFilter(filters), nullptr,
                                        confirmOverwrite ? QFileDialog::Options()
                                                         : QFileDialog::DontConfirmOverwrite);
}

QString ChooseFolder(QWidget* parent, const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

} // namespace brenvola
