#!/usr/bin/env python3
"""Prints the performance table from measure.py's JSON and syscalls.sh's text.

Usage: table.py STARTUP_JSON SYSCALLS_TEXT CORES CPU_MODEL
"""
import json
import re
import sys


def main():
    startup = json.loads(sys.argv[1])
    syscalls, cores, cpu = sys.argv[2:5]
    ms = startup["startup_ms"]
    mib = {key: value / 1024 for key, value in startup["peak_kib"].items()}
    rows = [
        ("start-up to visible window, median", f"{ms['brenvola']:.0f} ms",
         f"{ms['bare']:.0f} ms", f"{startup['startup_ratio']:.2f}", "<= 1.4",
         f"{ms['bare_label']:.0f} ms", f"{startup['startup_ratio_label']:.2f}"),
        ("peak memory (VmHWM) while shown, median", f"{mib['brenvola']:.1f} MiB",
         f"{mib['bare']:.1f} MiB", f"{startup['peak_ratio']:.2f}", "<= 1.3",
         f"{mib['bare_label']:.1f} MiB", f"{startup['peak_ratio_label']:.2f}"),
    ]
    for name, count in re.findall(r"^([^:\n]+):\s+(\d+) system calls", syscalls, re.M):
        rows.append((f"system calls on the image, {name.strip()}", count, "", "", "<= 16", "",
                     ""))
    print(f"Machine: {cores} cores, {cpu}; {startup['runs']} rounds on Xvfb")
    print()
    print("| Measure | brenvola | bare Qt window | ratio | target "
          "| bare window + one label | ratio |")
    print("|---|---|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")
    if "series" in startup:
        print()
        print_series(startup, ms, mib)


def print_series(startup, ms, mib):
    """The series window, started as on a fresh account, against the same floors."""
    series = startup["series"]
    rows = [
        ("start-up to visible window, median", f"{ms['series']:.0f} ms", f"{ms['bare']:.0f} ms",
         f"{series['startup_ratio']:.2f}", f"{ms['bare_label']:.0f} ms",
         f"{series['startup_ratio_label']:.2f}"),
        ("peak memory (VmHWM) while shown, median", f"{mib['series']:.1f} MiB",
         f"{mib['bare']:.1f} MiB", f"{series['peak_ratio']:.2f}", f"{mib['bare_label']:.1f} MiB",
         f"{series['peak_ratio_label']:.2f}"),
    ]
    if "idle" in series:
        idle = series["idle"]
        rows.append((f"processor time while idle, no card, {idle['seconds']:g} s",
                     f"{idle['threads_ms']:.2f} ms ({idle['process_ms']:.0f} ms in clock ticks)",
                     "", "", "", ""))
    print("| Measure | brenvola-series | bare Qt window | ratio | bare window + one label | ratio |")
    print("|---|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
