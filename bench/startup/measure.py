#!/usr/bin/env python3
"""Start-up time and peak memory of the programs against a bare Qt window.

Starts its own Xvfb and session bus (as a desktop has), then runs the program,
the bare window and the bare window with one label in turn (and the series
window, when given). For each run it measures the time from launch until the
program's window is mapped and viewable (polling `xdotool search
--onlyvisible --pid` every few milliseconds: xdotool's own --sync waits in
half-second steps), then reads the process's peak resident memory (VmHWM)
while the window is shown.

The series window starts as on a fresh account: a HOME and an empty
XDG_CONFIG_HOME of the run's own, so no remembered profile or choice is read,
and no card (the run's user has no /media mounts of its HOME's making). With
--idle, it is then started once more and left alone with no card: the
processor time of all its threads over that many seconds, from
/proc/PID/task/*/schedstat (nanoseconds) and /proc/PID/stat (utime + stime,
clock ticks, threads that ended included).

Usage: measure.py BRENVOLA BARE_WINDOW IMAGE [RUNS] [--series SERIES] [--idle SECONDS]
Prints one JSON object with the samples and medians.
"""
import argparse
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


def cpu_ns(pid):
    """Processor time of the live threads (schedstat) and of the whole
    process, ended threads included (stat, in clock ticks)."""
    threads = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
                threads += int(schedstat.read().split()[0])
        except FileNotFoundError:
            pass  # the thread ended while the list was read
    with open(f"/proc/{pid}/stat") as stat:
        # Fields after the command's closing parenthesis; utime, stime are 14, 15.
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    return threads, ticks * 1_000_000_000 // os.sysconf("SC_CLK_TCK")


def run_once(command, folder, env, idle_seconds=0):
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
        if idle_seconds:
            before = cpu_ns(process.pid)
            time.sleep(idle_seconds)
            after = cpu_ns(process.pid)
            if process.poll() is not None:
                raise RuntimeError(f"{program} ended while idle")
            return [(a - b) / 1e6 for a, b in zip(after, before)]
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
        log.close()
    return elapsed, peak


def fresh_account(env, folder):
    """The environment of a user who never ran the program: nothing remembered."""
    home = os.path.join(folder, "home")
    config = os.path.join(home, ".config")
    os.makedirs(config)
    fresh = dict(env, HOME=home, XDG_CONFIG_HOME=config)
    for name in ("XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_DOCUMENTS_DIR"):
        fresh.pop(name, None)
    return fresh


def main():
    parser = argparse.ArgumentParser(usage=__doc__.rsplit("Usage: ", 1)[1])
    parser.add_argument("brenvola")
    parser.add_argument("bare")
    parser.add_argument("image")
    parser.add_argument("runs", nargs="?", type=int, default=10)
    parser.add_argument("--series")
    parser.add_argument("--idle", type=float, default=0)
    args = parser.parse_args()
    brenvola, bare, image = (os.path.abspath(a) for a in (args.brenvola, args.bare, args.image))
    runs = args.runs
    commands = {"brenvola": [brenvola], "bare": [bare], "bare_label": [bare, "--label"]}
    if args.series:
        commands["series"] = [os.path.abspath(args.series)]
    # Programs that start as on a fresh account, with a folder of the run's own.
    fresh = {"series"}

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
                    run_env = fresh_account(env, folder) if key in fresh else env
                    sample = run_once(commands[key], folder, run_env)
                    if n >= 0:
                        samples[key].append(sample)
            if args.series and args.idle:
                folder = os.path.join(work, "series-idle")
                os.mkdir(folder)
                idle = run_once(commands["series"], folder, fresh_account(env, folder), args.idle)
    finally:
        if bus_pid:
            os.kill(bus_pid, signal.SIGTERM)
        xvfb.terminate()
        xvfb.wait()

    def median(key, index):
        return statistics.median(sample[index] for sample in samples[key])

    def time_ratio(other, program="brenvola"):
        # Runs of one round are paired; the median of the paired ratios
        # is robust to slow rounds.
        return statistics.median(b[0] / o[0] for b, o in zip(samples[program], samples[other]))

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
    if args.series:
        result["series"] = {
            "startup_ratio": time_ratio("bare", "series"),
            "startup_ratio_label": time_ratio("bare_label", "series"),
            "peak_ratio": result["peak_kib"]["series"] / result["peak_kib"]["bare"],
            "peak_ratio_label": result["peak_kib"]["series"] / result["peak_kib"]["bare_label"],
        }
        if args.idle:
            result["series"]["idle"] = {"seconds": args.idle, "threads_ms": idle[0],
                                        "process_ms": idle[1]}
    json.dump(result, sys.stdout)
    print()


if __name__ == "__main__":
    main()
