/*
 * Drives the Windows common dialogs with wide strings and gives the paths back with Qt's forward
 * slashes. Opening and saving share ChooseFile, which fills one OPENFILENAMEW and lets the save
 * flag pick the differences; folders go through the shell's folder browser. Cancelling and failing
 * both come back as an empty string.
 */
#include "series/file_choice.h"

#include <QDir>
#include <QFileInfo>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commdlg.h>
#include <shlobj.h>

namespace brenvola {

namespace {

std::wstring Wide(const QString& text) {
    return text.toStdWString();
}

// Each name and its patterns ("*.json;*.jsonl"), each ending in a null, and
// a null after all.
std::wstring WindowsFilter(const std::vector<FileFilter>& filters) {
    std::wstring list;
    for (const FileFilter& filter : filters) {
        list += Wide(QString::fromUtf8(filter.name)) + L'\0';
        list +=
            Wide(QString::fromUtf8(filter.patterns).replace(QLatin1Char(' '), QLatin1Char(';'))) +
            L'\0';
    }
    // With no filters this is a single null, and the string's own terminator makes the second that
    // ends the list.
    return list + L'\0';
}

// The owner has to be a top-level window, hence window() and not the widget itself; winId creates
// the native handle if there is none yet.
HWND Owner(QWidget* parent) {
    return parent != nullptr ? reinterpret_cast<HWND>(parent->window()->winId()) : nullptr;
}

QString Chosen(const std::wstring& buffer) {
    return QDir::fromNativeSeparators(QString::fromWCharArray(buffer.c_str()));
}

QString ChooseFile(QWidget* parent, const QString& title, const QString& start,
                   const std::vector<FileFilter>& filters, bool save, bool confirmOverwrite) {
    // The dialog structure only points at filter, caption, folder and chosen, so these locals have
    // to live until the call returns.
    const std::wstring filter = WindowsFilter(filters);
    const std::wstring caption = Wide(title);
    const QFileInfo info(start);
    // A suggested name goes in the name field, its folder is where the dialog opens.
    const bool named = save && !info.fileName().isEmpty() && !info.isDir();
    // Saving with "C:/perfis/a.json" opens C:\perfis with a.json in the name field; an existing
    // folder is used whole.
    const std::wstring folder = Wide(QDir::toNativeSeparators(named ? info.path() : start));
    // Used both ways: it holds the suggested name going in and the full path coming out. The name
    // replaces as many nulls as it has characters, so the size given in nMaxFile stays 32768.
    std::wstring chosen(32768, L'\0');
    if (named) {
        const std::wstring name = Wide(info.fileName());
        chosen.replace(0, name.size(), name);
    }
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Owner(parent);
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = &chosen[0];
    dialog.nMaxFile = static_cast<DWORD>(chosen.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = caption.c_str();
    // OFN_NOCHANGEDIR keeps the user's browsing from moving the process's working folder.
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (save) {
        if (confirmOverwrite) {
            dialog.Flags |= OFN_OVERWRITEPROMPT;
        }
    } else {
        dialog.Flags |= OFN_FILEMUSTEXIST;
    }
    const BOOL ok = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!ok) {
        return QString();
    }
    // Drops the unused nulls after the path.
    chosen.resize(wcslen(chosen.c_str()));
    return Chosen(chosen);
}

} // namespace

QString ChooseFileToOpen(QWidget* parent, const QString& title, const QString& folder,
                         const std::vector<FileFilter>& filters) {
    return ChooseFile(parent, title, folder, filters, false, false);
}

QString ChooseFileToSave(QWidget* parent, const QString& title, const QString& suggested,
                         const std::vector<FileFilter>& filters, bool confirmOverwrite) {
    return ChooseFile(parent, title, suggested, filters, true, confirmOverwrite);
}

QString ChooseFolder(QWidget* parent, const QString& title, const QString& folder) {
    (void)folder;
    const std::wstring caption = Wide(title);
    BROWSEINFOW browse{};
    browse.hwndOwner = Owner(parent);
    browse.lpszTitle = caption.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    // The new dialog style needs COM on this thread. Success, even when COM was already
    // initialized, has to be paired with CoUninitialize; a failure must not be.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&browse);
    QString chosen;
    if (item != nullptr) {
        std::wstring path(32768, L'\0');
        // Fails for an item with no file system path, and chosen then stays empty.
        if (SHGetPathFromIDListEx(item, &path[0], static_cast<DWORD>(path.size()),
                                  GPFIDL_DEFAULT)) {
            path.resize(wcslen(path.c_str()));
            chosen = Chosen(path);
        }
        // The item list belongs to the caller, whether or not it gave a path.
        CoTaskMemFree(item);
    }
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return chosen;
}

} // namespace brenvola
