#!/usr/bin/env python3
"""Start-up time and peak memory of the program against a bare Qt window.

Starts its own Xvfb, then runs the two programs alternately. For each run it
measures the time from launch until the program's window is mapped and
viewable (polling `xdotool search --onlyvisible --pid` every few
milliseconds: xdotool's own --sync waits in half-second steps), then reads the
process's peak resident memory (VmHWM) while the window is shown.

Usage: measure.py BRENVOLA BARE_WINDOW IMAGE [RUNS]
Prints one JSON object with the samples and medians.
"""
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

POLL_SECONDS = 0.002
VISIBLE_TIMEOUT = 20.0
# Time given to the first paint before the memory peak is read.
SETTLE_SECONDS = 0.5


def start_xvfb():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        number = pipe.readline().strip()
    if not number:
        xvfb.kill()
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number


def visible(pid, env):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                          env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def peak_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM")


def run_once(program, folder, env):
    start = time.perf_counter()
    process = subprocess.Popen([program], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        while not visible(process.pid, env):
            if process.poll() is not None:
                raise RuntimeError(f"{program} ended before showing its window")
            if time.perf_counter() - start > VISIBLE_TIMEOUT:
                raise RuntimeError(f"{program} showed no window in {VISIBLE_TIMEOUT} s")
            time.sleep(POLL_SECONDS)
        elapsed = time.perf_counter() - start
        time.sleep(SETTLE_SECONDS)
        peak = peak_kib(process.pid)
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return elapsed, peak


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    brenvola, bare, image = (os.path.abspath(a) for a in sys.argv[1:4])
    runs = int(sys.argv[4]) if len(sys.argv) == 5 else 10

    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("WAYLAND_DISPLAY", None)
    samples = {"brenvola": [], "bare": []}
    try:
        with tempfile.TemporaryDirectory() as work:
            # One unmeasured run of each fills the caches.
            for program, key in ((brenvola, "brenvola"), (bare, "bare")):
                folder = os.path.join(work, key + "-warm")
                os.mkdir(folder)
                shutil.copy(image, os.path.join(folder, "BRENVOLA.E2P"))
                run_once(program, folder, env)
            for n in range(runs):
                # Alternate, so that drift in the machine's load hits both.
                order = ((brenvola, "brenvola"), (bare, "bare"))
                if n % 2:
                    order = order[::-1]
                for program, key in order:
                    folder = os.path.join(work, f"{key}-{n}")
                    os.mkdir(folder)
                    shutil.copy(image, os.path.join(folder, "BRENVOLA.E2P"))
                    samples[key].append(run_once(program, folder, env))
    finally:
        xvfb.terminate()
        xvfb.wait()

    def median(key, index):
        return statistics.median(sample[index] for sample in samples[key])

    pair_time_ratios = [b[0] / a[0] for b, a in zip(samples["brenvola"], samples["bare"])]
    result = {
        "runs": runs,
        "startup_ms": {"brenvola": median("brenvola", 0) * 1000,
                       "bare": median("bare", 0) * 1000},
        "startup_ratio": statistics.median(pair_time_ratios),
        "peak_kib": {"brenvola": median("brenvola", 1), "bare": median("bare", 1)},
        "samples": samples,
    }
    result["peak_ratio"] = result["peak_kib"]["brenvola"] / result["peak_kib"]["bare"]
    json.dump(result, sys.stdout)
    print()


if __name__ == "__main__":
    main()
