#pragma once

#include <functional>

namespace brenvola {

// Runs work on a thread of its own that nobody waits for: a read or a write
// held up by a card that hangs must hold up neither its caller nor the
// program's end. Returns at once. The thread is made detached from its
// start and never detached while it runs: MinGW's thread library, detaching
// a thread whose work has returned, hands its record to the next thread
// while the exiting thread still holds it, and two threads then share one
// (one never runs, the other gets no argument). Throws std::system_error
// when the system makes no thread, as std::thread does.
void StartDetachedThread(std::function<void()> work);

} // namespace brenvola
