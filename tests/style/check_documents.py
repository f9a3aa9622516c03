#!/usr/bin/env python3
"""The developer documents stay a short map whose every path is real.

docs/DEVELOPING.md has at most 400 lines; it, docs/WINDOWS.md and
docs/ROBUSTNESS.md have no line over 100 characters; and every repository
path written in backticks in the documents given (`cards/card.h`,
`image/image_platform_*.cpp`) names a file or folder of the source tree, so
that a renamed or removed file cannot stay in the map. A path with a
placeholder (`tests/cli/<command>_test.cpp`) names no file; one whose first
part is no folder of the source (an installed `share/...`, a build folder)
is not the tree's.

Usage: check_documents.py SOURCE_DIR DOCUMENT...
"""
import glob
import os
import re
import sys

MAX_LINES = {"docs/DEVELOPING.md": 400}
MAX_WIDTH = 100
WRAPPED = ("docs/DEVELOPING.md", "docs/WINDOWS.md", "docs/ROBUSTNESS.md")
QUOTED = re.compile(r"`([^`\s]+)`")


def tree_path(token, source):
    """The token as a path of the source tree, or None when it is none."""
    if "/" not in token or token.startswith(("/", "~", ".")) or "<" in token:
        return None
    first = token.split("/", 1)[0]
    if first.startswith("build") or not os.path.isdir(os.path.join(source, first)):
        return None
    return token


def main():
    source, documents = sys.argv[1], sys.argv[2:]
    problems = []
    for document in documents:
        name = os.path.relpath(document, source)
        with open(document, encoding="utf-8") as text:
            lines = text.read().split("\n")
        if lines and lines[-1] == "":
            lines.pop()
        limit = MAX_LINES.get(name)
        if limit is not None and len(lines) > limit:
            problems.append("%s: %d lines, over its limit of %d lines: move findings to "
                            "docs/WINDOWS.md, docs/ROBUSTNESS.md or docs/PERFORMANCE.md, and "
                            "history to the commits" % (name, len(lines), limit))
        for number, line in enumerate(lines, 1):
            if name in WRAPPED and len(line) > MAX_WIDTH:
                problems.append("%s:%d: %d characters, over the limit of %d: wrap it"
                                % (name, number, len(line), MAX_WIDTH))
            for token in QUOTED.findall(line):
                path = tree_path(token, source)
                if path is None:
                    continue
                if not glob.glob(os.path.join(source, path)):
                    problems.append("%s:%d: `%s` is no file or folder of the source tree"
                                    % (name, number, token))
    for problem in problems:
        print(problem)
    print("%d documents checked, %d problems" % (len(documents), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
