#pragma once

#include <functional>

namespace brenvola {

// Runs work on a thread of its own that nobody waits for: a read or a write
// held up by a card that hangs must hold up neither its caller nor the
// program's end. Returns once the thread runs (or after half a second at
// most); it is detached only then, because under Wine a thread detached
// before it first ran was seen to stay unstarted for over a minute.
void StartDetachedThread(std::function<void()> work);

} // namespace brenvola
