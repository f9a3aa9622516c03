#include "series/file_opening.h"

#include <QDir>
#include <QProcess>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

namespace brenvola {

namespace {

// Notepad of the system's own folder, never one found in the working folder
// or on the PATH.
QString Notepad() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return QString();
    }
    return QDir(QString::fromWCharArray(folder, static_cast<int>(length)))
        .filePath(QStringLiteral("notepad.exe"));
}

// The file selected in an Explorer window of its folder.
bool ShowInFolder(const std::wstring& file) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool shown = false;
    PIDLIST_ABSOLUTE item = ILCreateFromPathW(file.c_str());
    if (item != nullptr) {
        shown = SUCCEEDED(SHOpenFolderAndSelectItems(item, 0, nullptr, 0));
        ILFree(item);
    }
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return shown;
}

} // namespace

void ShowFileToUser(QWidget* window, const QString& path, std::function<void(bool shown)> shown) {
    const QString native = QDir::toNativeSeparators(path);
    const std::wstring file = native.toStdWString();
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    // No box of the system's: a failure is this window's to say.
    execute.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    execute.hwnd = window != nullptr ? reinterpret_cast<HWND>(window->window()->winId()) : nullptr;
    execute.lpVerb = L"open";
    execute.lpFile = file.c_str();
    execute.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&execute)) {
        shown(true);
        return;
    }
    // No program for the type (a fresh Windows has none for .jsonl): the
    // text editor every Windows has, the path as its one argument.
    const QString notepad = Notepad();
    if (!notepad.isEmpty() && QProcess::startDetached(notepad, {native})) {
        shown(true);
        return;
    }
    shown(ShowInFolder(file));
}

} // namespace brenvola
