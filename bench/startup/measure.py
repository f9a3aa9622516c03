#!/usr/bin/env python3
"""Start-up time and peak memory of the program against a bare Qt window.

Starts its own Xvfb and session bus (as a desktop has), then runs the program,
the bare window and the bare window with one label in turn. For each run it
measures the time from launch until the program's window is mapped and
viewable (polling `xdotool search --onlyvisible --pid` every few
milliseconds: xdotool's own --sync waits in half-second steps), then reads the
process's peak resident memory (VmHWM) while the window is shown.

Usage: measure.py BRENVOLA BARE_WINDOW IMAGE [RUNS]
Prints one JSON object with the samples and medians.
"""
import json
import os
import random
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
    # A display number of our own, far from the ones other X servers on this
    # machine pick first; the server is ready once its socket exists.
    for _ in range(20):
        number = random.randrange(100, 900)
        if os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        xvfb = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-noreset", "-nolisten",
                                 "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while xvfb.poll() is None and time.monotonic() < deadline:
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return xvfb, f":{number}"
            time.sleep(0.01)
        xvfb.kill()
        xvfb.wait()
    sys.exit("Xvfb did not start")


def start_session_bus(env):
    out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                          "--print-pid=1"], env=env, check=True, capture_output=True,
                         text=True).stdout.split()
    return out[0], int(out[1])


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


def run_once(command, folder, env):
    program = command[0]
    start = time.perf_counter()
    log = open(os.path.join(folder, "program.log"), "w+")
    process = subprocess.Popen(command, cwd=folder, env=env, stdout=log, stderr=log)
    try:
        while not visible(process.pid, env):
            if process.poll() is not None:
                log.seek(0)
                raise RuntimeError(f"{program} ended before showing its window: {log.read()}")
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
        log.close()
    return elapsed, peak


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    brenvola, bare, image = (os.path.abspath(a) for a in sys.argv[1:4])
    runs = int(sys.argv[4]) if len(sys.argv) == 5 else 10
    commands = {"brenvola": [brenvola], "bare": [bare], "bare_label": [bare, "--label"]}

    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        env.pop(name, None)
    bus_pid = None
    samples = {key: [] for key in commands}
    try:
        env["DBUS_SESSION_BUS_ADDRESS"], bus_pid = start_session_bus(env)
        with tempfile.TemporaryDirectory() as work:
            keys = list(commands)
            # One unmeasured run of each fills the caches.
            for n in range(-1, runs):
                # Rotate the order, so that drift in the machine's load hits all.
                shift = n % len(keys)
                for key in keys[shift:] + keys[:shift]:
                    folder = os.path.join(work, f"{key}-{n}")
                    os.mkdir(folder)
                    shutil.copy(image, os.path.join(folder, "BRENVOLA.E2P"))
                    sample = run_once(commands[key], folder, env)
                    if n >= 0:
                        samples[key].append(sample)
    finally:
        if bus_pid:
            os.kill(bus_pid, signal.SIGTERM)
        xvfb.terminate()
        xvfb.wait()

    def median(key, index):
        return statistics.median(sample[index] for sample in samples[key])

    def time_ratio(other):
        # Runs of one round are paired; the median of the paired ratios
        # is robust to slow rounds.
        return statistics.median(b[0] / o[0] for b, o in zip(samples["brenvola"], samples[other]))

    result = {
        "runs": runs,
        "startup_ms": {key: median(key, 0) * 1000 for key in commands},
        "peak_kib": {key: median(key, 1) for key in commands},
        "startup_ratio": time_ratio("bare"),
        "startup_ratio_label": time_ratio("bare_label"),
        "samples": samples,
    }
    result["peak_ratio"] = result["peak_kib"]["brenvola"] / result["peak_kib"]["bare"]
    result["peak_ratio_label"] = result["peak_kib"]["brenvola"] / result["peak_kib"]["bare_label"]
    json.dump(result, sys.stdout)
    print()


if __name__ == "__main__":
    main()
