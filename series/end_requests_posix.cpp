/*
 * Turns the three signals into a callback on the application's thread. The handler writes a byte
 * to a pipe, the notifier on its read end wakes the event loop, and the notifier's lambda empties
 * the pipe and calls currentOnEnd.
 */
#include "series/end_requests.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace brenvola {

namespace {

// The handler only writes a byte; the application's thread reads it.
int requestPipe[2] = {-1, -1};
std::function<void()> currentOnEnd; // the latest call's

extern "C" void NoteEndRequest(int) {
    const char byte = 1;
    // write may set errno, and the code the signal interrupted may be about to read its own.
    const int saved = errno;
    (void)!::write(requestPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void WatchEndRequests(std::function<void()> onEnd, std::function<bool(int ms)>) {
    currentOnEnd = std::move(onEnd);
    // A later call only replaces the callback: the first call's pipe, notifier and handlers stay.
    if (requestPipe[0] >= 0 || ::pipe(requestPipe) != 0) {
        return;
    }
    for (const int end : requestPipe) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, O_NONBLOCK);
    }
    auto* notifier =
        new QSocketNotifier(requestPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        // The pipe does not block, so read fails once it is empty; several signals waiting
        // together become one call.
        while (::read(requestPipe[0], bytes, sizeof bytes) > 0) {
        }
        if (currentOnEnd) {
            currentOnEnd();
        }
    });
    struct sigaction action {};
    action.sa_handler = NoteEndRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace brenvola
