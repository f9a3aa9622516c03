#include "common/interruption.h"

#include <atomic>
#include <windows.h>

namespace brenvola {

namespace {

std::atomic<bool> Received{false};

// How long the console's close waits for the image in hand: Windows ends
// the program 5 s after the close anyway.
constexpr DWORD CloseGraceMs = 4500;

BOOL WINAPI NoteInterruption(DWORD event) {
    Received = true;
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        // Returning ends the program: the main thread is given the time to
        // finish its image and end by itself first.
        Sleep(CloseGraceMs);
    }
    return TRUE;
}

} // namespace

void CatchInterruption() {
    SetConsoleCtrlHandler(NoteInterruption, TRUE);
}

bool InterruptionRequested() {
    return Received;
}

void EndInterrupted() {
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

void IgnoreBrokenPipe() {}

} // namespace brenvola
