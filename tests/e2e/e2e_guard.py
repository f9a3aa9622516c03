"""Sweeps up a test desktop after its test process has gone, however it went
(a CTest timeout kills with SIGKILL, and the accessibility bus that the bus
launcher starts outlives its parent).

Run as: python3 e2e_guard.py MARKER SCRATCH_FOLDER, with standard input the
read end of a pipe that the test process holds open."""

import os
import shutil
import signal
import sys
import time

MARKER_VARIABLE = "BRENVOLA_E2E_MARKER"


def marked_pids(marker):
    """Every process that inherited the marker: the servers, the programs, and
    what the buses started on their own."""
    needle = f"{MARKER_VARIABLE}={marker}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as environ:
                if needle in environ.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue
    return found


def end_marked(marker, grace=3.0):
    for pid in marked_pids(marker):
        try:
            os.kill(pid, signal.SIGTERM)
        except OSError:
            pass
    deadline = time.monotonic() + grace
    while marked_pids(marker) and time.monotonic() < deadline:
        time.sleep(0.1)
    for pid in marked_pids(marker):
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass


def main():
    marker, scratch = sys.argv[1], sys.argv[2]
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    sys.stdin.buffer.read()  # returns once the test process has gone
    end_marked(marker)
    shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
