#pragma once

#include <QString>
#include <string>

#include "common/errors.h"

namespace brenvola {

// The application frame around the one window: the plain message box, the
// close request and the last-resort error display.

// Caption of every message box.
extern const char* const ApplicationTitle; // "Brenvola"

// Modal box titled "Brenvola", no icon, one OK button, centred; the text is
// UTF-8. Returns when dismissed, or at once when the end of the program has
// been requested.
void ShowPlainMessage(const std::string& text);

// Asks the main window to close, which ends the program. The handler that
// asks finishes first; open modal boxes close without waiting for the user;
// made during creation, the window is never shown.
void RequestClose();
bool CloseRequested();

// The text the last-resort display shows: a full stop is appended unless the
// text is empty or ends in a character at or below U+002E.
QString LastResortText(const std::u16string& message);

// The last-resort error display: stop icon, title "Brenvola", one OK button.
void ShowException(const Exception& error);

// Runs one event handler; an error that escapes it goes to the last-resort
// display and the program keeps running.
template <class Handler> void Guarded(Handler&& handler) {
    try {
        handler();
    } catch (const Exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception(u""));
    }
}

// Forgets an earlier close request and the window it applied to, so that a
// test can start a fresh run in the same process.
void ShellReset();

} // namespace brenvola
