#include "common/interruption.h"

#include <csignal>
#include <cstdlib>
#include <signal.h>
#include <unistd.h>

namespace brenvola {

namespace {

volatile std::sig_atomic_t Received = 0;

constexpr int Caught[] = {SIGINT, SIGHUP, SIGTERM};

extern "C" void NoteInterruption(int signal) {
    Received = signal;
}

} // namespace

void CatchInterruption() {
    struct sigaction action {};
    action.sa_handler = NoteInterruption;
    sigemptyset(&action.sa_mask);
    // Calls in progress go on: the image in hand is finished, not cut short.
    action.sa_flags = SA_RESTART;
    for (const int signal : Caught) {
        struct sigaction previous {};
        // A signal ignored by whoever started the program (nohup) stays so.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
            ::sigaction(signal, &action, nullptr);
        }
    }
}

bool InterruptionRequested() {
    return Received != 0;
}

void EndInterrupted() {
    const int signal = Received != 0 ? static_cast<int>(Received) : SIGINT;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    ::sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    ::raise(signal);
    std::_Exit(128 + signal); // only if the signal's default action did not end the program
}

void IgnoreBrokenPipe() {
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace brenvola
