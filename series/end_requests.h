#pragma once

#include <functional>

namespace brenvola {

// A request of the system that the program end: SIGTERM, SIGINT and SIGHUP
// on POSIX (a polite kill, Ctrl-C, a closed terminal), the end of the user's
// session on Windows. From this call on such a request no longer ends the
// program at once: onEnd runs on the application's thread, which finishes
// the cards in hand and then ends. On Windows the session ends as soon as
// the program answers that it has ended, so finishWrites(ms) is called there
// first and waits, up to ms, for the writes in hand. Call once, after the
// QApplication is made.
void WatchEndRequests(std::function<void()> onEnd, std::function<bool(int ms)> finishWrites);

// How long a request waits for the writes in hand: a card that hangs is not
// waited for beyond it.
constexpr int EndRequestWaitMs = 20000;

} // namespace brenvola
