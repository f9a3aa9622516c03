#!/usr/bin/env python3
"""brenvola-image set of one profile on many existing images, against a
minimal writer that only opens, writes 2048 bytes, syncs and closes each file.

Usage: measure.py BRENVOLA_IMAGE REFERENCE_WRITER TMPFS_DIR DISK_DIR ROUNDS

Prints a Markdown table: the median ratio of wall times over alternated runs,
on a tmpfs folder and on the disk; system calls per image; peak memory for
1,000 files against 10; show --json over the same images.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

IMAGES = 1000
PROFILE = ('{"Serv0": "gprs.example.com", "Port0": 9000, "Serv1": "backup.example.com", '
           '"Port1": "9001", "Apn": "zap.vivo.com.br", "User": "vivo", "Senha": "vivo", '
           '"Ilive": 5, "Band": "GSM850 PCS (Vivo)", "Mode": true}')


def run(argv, stdin_text=None):
    """Wall seconds and peak resident memory (KiB) of one run."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdin=subprocess.PIPE if stdin_text else subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if stdin_text:
        proc.stdin.write(stdin_text.encode())
        proc.stdin.close()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{argv[0]} failed: {err}")
    return wall, usage.ru_maxrss


def make_images(folder, count):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    erased = bytes([0xFF]) * 2048
    paths = []
    for i in range(count):
        path = os.path.join(folder, f"card{i:04}.E2P")
        with open(path, "wb") as f:
            f.write(erased)
        paths.append(path)
    return paths


def profile_file(folder):
    path = os.path.join(folder, "profile.json")
    with open(path, "w") as f:
        f.write(PROFILE)
    return path


def compare(tool, reference, folder, rounds):
    paths = make_images(os.path.join(folder, "cards"), IMAGES)
    profile = profile_file(folder)
    set_argv = [tool, "set", "--profile", profile] + paths
    ref_argv = [reference, "--sync"] + paths
    run(set_argv)  # warm the caches once
    ratios, set_times, ref_times = [], [], []
    for r in range(rounds):
        # Alternate which goes first, so that neither always meets a warm cache.
        order = [("set", set_argv), ("ref", ref_argv)]
        if r % 2:
            order.reverse()
        times = {name: run(argv)[0] for name, argv in order}
        set_times.append(times["set"])
        ref_times.append(times["ref"])
        ratios.append(times["set"] / times["ref"])
    return statistics.median(set_times), statistics.median(ref_times), statistics.median(ratios)


def syscalls_per_image(tool, folder):
    """System calls of set on 1,000 images less those on 10, per image."""
    counts = {}
    for count in (10, IMAGES):
        paths = make_images(os.path.join(folder, f"strace{count}"), count)
        profile = profile_file(folder)
        trace = os.path.join(folder, f"trace{count}")
        subprocess.run(["strace", "-f", "-c", "-o", trace, tool, "set", "--profile", profile] + paths,
                       check=True, stdout=subprocess.DEVNULL)
        with open(trace) as f:
            total = [line for line in f if line.strip().endswith("total")]
        counts[count] = int(total[0].split()[3])
    return (counts[IMAGES] - counts[10]) / (IMAGES - 10)


def peak_memory(tool, folder):
    peaks = {}
    for count in (10, IMAGES):
        paths = make_images(os.path.join(folder, f"memory{count}"), count)
        profile = profile_file(folder)
        peaks[count] = statistics.median(
            run([tool, "set", "--profile", profile] + paths)[1] for _ in range(5))
    return peaks[10], peaks[IMAGES]


def show_json(tool, folder, rounds):
    paths = make_images(os.path.join(folder, "show"), IMAGES)
    subprocess.run([tool, "set", "-s", "Serv0=s", "-s", "Port0=1"] + paths, check=True)
    totals = []
    for _ in range(max(1, rounds // 2)):
        start = time.perf_counter()
        for path in paths:
            subprocess.run([tool, "show", "--json", path], check=True, stdout=subprocess.DEVNULL)
        totals.append(time.perf_counter() - start)
    return statistics.median(totals)


def main():
    tool, reference, tmpfs, disk, rounds = sys.argv[1:6]
    rounds = int(rounds)
    rows = []
    for where, base in (("tmpfs", tmpfs), ("disk", disk)):
        folder = tempfile.mkdtemp(prefix="brenvola-bench-", dir=base)
        try:
            s, r, ratio = compare(tool, reference, folder, rounds)
            rows.append(f"| set, one profile on {IMAGES} images, {where} | {s * 1000:.0f} ms | "
                        f"{r * 1000:.0f} ms | {ratio:.2f} | <= 1.5 |")
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    folder = tempfile.mkdtemp(prefix="brenvola-bench-", dir=tmpfs)
    try:
        calls = syscalls_per_image(tool, folder)
        small, large = peak_memory(tool, folder)
        show = show_json(tool, folder, rounds)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    rows.append(f"| system calls per image (set on {IMAGES} less set on 10) | {calls:.1f} | | | "
                f"<= 21 (load + save) |")
    rows.append(f"| peak memory (VmHWM), set on {IMAGES} images / on 10 | {large / 1024:.1f} MiB | "
                f"{small / 1024:.1f} MiB | {large / small:.2f} | <= 1.10 |")
    rows.append(f"| show --json, {IMAGES} runs one image each, tmpfs | {show * 1000:.0f} ms | | "
                f"{show / IMAGES * 1000:.2f} ms per image | |")
    print("| Measure | brenvola-image | reference | ratio | target |")
    print("|---|---|---|---|---|")
    print("\n".join(rows))


if __name__ == "__main__":
    main()
