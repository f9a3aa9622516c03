#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace brenvola {

// Shows a file to the user with what the system has: the program the desktop
// opens its type with; where none takes it, the system's text editor
// (Windows' Notepad) or its folder in the file manager. shown(false) when
// even that failed, so that the window says where the file is; it may come
// after this returns, and only while window lives. No command line is made
// of the path: it is always one argument.
void ShowFileToUser(QWidget* window, const QString& path, std::function<void(bool shown)> shown);

} // namespace brenvola
