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


if __name__ == "__main__":
    main()
