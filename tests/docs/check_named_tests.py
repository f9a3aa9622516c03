#!/usr/bin/env python3
"""Every test a document names exists in this build tree's `ctest -N`.

A name is written in backticks as GROUP.Suite.Test (or GROUP.name for the
script tests); `GROUP.Suite.*` stands for a whole suite and a trailing `…`
for every test that begins so. A bare group (`image.`) names no test, nor does a file name (`windows.h`).
A tree checks the groups it has, or only those given with --groups (a tree
that builds some groups only in part, as the cross tree does the image
tests, leaves them to the ordinary tree).

Usage: check_named_tests.py [--groups G1,G2] CTEST BUILD_DIR DOCUMENT...
"""
import re
import subprocess
import sys

GROUPS = ("image", "profile", "cards", "window", "program", "behaviour", "e2e", "packaging",
          "launcher", "fuzz", "cli_window", "cli", "series", "console", "windows", "docs",
          "style")
NAME = re.compile(r"`((?:%s)\.[^`\s]+)`" % "|".join(GROUPS))
# A file the documents name (`windows.h`, `cli.cpp`) is no test.
FILE_NAME = re.compile(r"\.(?:h|hpp|cpp|c|py|sh|txt|md|cmake|json|rc|nsi|in|dict|scd|exe)$")
ELIDED_START = re.compile(r"`…[^`]*`")


def tests_in_tree(ctest, build):
    listing = subprocess.run([ctest, "-N"], cwd=build, check=True, capture_output=True,
                             text=True).stdout
    return [m.group(1) for m in re.finditer(r"^\s*Test\s+#\d+: (\S+)", listing, re.M)]


def matches(name, tests):
    if name.endswith(".*"):
        return any(t.startswith(name[:-1]) for t in tests)
    if name.endswith("…"):
        return any(t.startswith(name[:-1]) for t in tests)
    return name in tests


def main():
    arguments = sys.argv[1:]
    only = None
    if arguments[:1] == ["--groups"]:
        only = set(arguments[1].split(","))
        arguments = arguments[2:]
    ctest, build, documents = arguments[0], arguments[1], arguments[2:]
    tests = tests_in_tree(ctest, build)
    groups_here = {t.split(".", 1)[0] for t in tests}
    if only is not None:
        groups_here &= only
    problems = []
    checked = 0
    for document in documents:
        with open(document, encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                where = "%s:%d" % (document, number)
                for elided in ELIDED_START.findall(line):
                    problems.append("%s: %s: write the test's full name" % (where, elided))
                for name in NAME.findall(line):
                    if FILE_NAME.search(name):
                        continue
                    if name.split(".", 1)[0] not in groups_here:
                        continue
                    checked += 1
                    if not matches(name, tests):
                        problems.append("%s: %s: no such test in `ctest -N`" % (where, name))
    for problem in problems:
        print(problem)
    print("%d test names checked against %d tests, %d missing" % (checked, len(tests),
                                                                   len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
