#pragma once

#include <functional>

namespace brenvola {

// Runs work on a thread of its own that nobody waits for: a read or a write
// held up by a card that hangs must hold up neither its caller nor the
// program's end. Returns at once. On Windows the thread is a system thread
// whose handle is closed at once, never one of MinGW's thread library
// detached later: that library, detaching a thread whose work has returned,
// hands the thread's record to the next thread while the ending thread still
// holds it, and two threads then share one (one work never runs, the other
// gets no argument). Throws std::system_error when the system makes no
// thread, as std::thread does.
void StartDetachedThread(std::function<void()> work);

} // namespace brenvola
