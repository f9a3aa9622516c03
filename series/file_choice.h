#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace brenvola {

// The system's dialogs for choosing a file or a folder: Qt's on Linux, the
// Windows common dialogs on Windows (the Qt built for Windows leaves its own
// file dialog out). Each returns the path chosen, or an empty text when the
// user cancelled.

// One entry of a dialog's list of file types: its name and its patterns
// ("*.json *.jsonl").
struct FileFilter {
    const char* name;
    const char* patterns;
};

QString ChooseFileToOpen(QWidget* parent, const QString& title, const QString& folder,
                         const std::vector<FileFilter>& filters);

// Choosing an existing file is asked about only with confirmOverwrite.
QString ChooseFileToSave(QWidget* parent, const QString& title, const QString& suggested,
                         const std::vector<FileFilter>& filters, bool confirmOverwrite);

QString ChooseFolder(QWidget* parent, const QString& title, const QString& folder);

} // namespace brenvola
