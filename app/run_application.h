#pragma once

#include <QWidget>
#include <functional>

namespace brenvola {

// The start-up sequence after the application object exists, split from
// RunApplication so that it can run on an application object made elsewhere.

// Hands the plain message box and the close request to the image layer.
void ConnectImageToShell();

// Creates the main window (its creation handler runs inside), shows it unless
// a close request was made meanwhile, and runs the event loop until the end
// of the program is requested. An error that escapes is shown by the
// last-resort display. Always returns 0.
int RunMainWindow(const std::function<QWidget*()>& createMainWindow);

// The whole program: start-up, the event loop, the end. Always returns 0.
int RunApplication(int argc, char** argv);

} // namespace brenvola
