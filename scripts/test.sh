#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with CTest,
# three times over:
#   1. build-test           the ordinary build (gcc, Release, as the run
#                           command builds it), every test;
#   2. build-test-clang     the same suite built by clang with
#                           AddressSanitizer and UndefinedBehaviorSanitizer
#                           (Debug), and a bounded libFuzzer run over the
#                           image, the text conversions and the profiles;
#   3. build-test-windows   cross build for Windows (Release, as the
#                           installer script builds it) with MinGW-w64 and a
#                           Qt for Windows built from Debian's source: the
#                           image, command-line, window and behaviour tests,
#                           the window on Wine's display and the installer,
#                           run under Wine.
# Each CTest run prints its own summary; the script fails if any of them fails.
# CTest runs as many tests at once as there are processors, and Qt for
# Windows, the first time, builds beside the Linux trees (its log is
# build-test-qt-windows.log).
# BRENVOLA_TEST_BUILD moves the three build folders (default: build-test).
#
# For a quicker run while developing, name the trees to build and test:
#   scripts/test.sh ordinary sanitize windows   (any of them, in any order;
#                                                fuzz names the clang tree too)
# The windows tree needs the ordinary one's brenvola-image, which it builds.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BRENVOLA_TEST_BUILD:-$repo/build-test}"

trees=("$@")
((${#trees[@]})) || trees=(ordinary sanitize windows)
for tree in "${trees[@]}"; do
    case "$tree" in
    ordinary | sanitize | fuzz | windows) ;;
    *)
        echo "test.sh: unknown tree \"$tree\" (ordinary, sanitize, fuzz, windows)" >&2
        exit 2
        ;;
    esac
done
wanted() { [[ " ${trees[*]} " == *" $1 "* ]]; }

bash "$repo/scripts/install-deps.sh" --test

# Qt for Windows, built from Debian's source the first time on this machine
# and kept in a cache outside the clone, builds at a lower priority beside
# the Linux trees, whose tests leave the processors idle much of the time.
qt_log="$build-qt-windows.log"
if wanted windows; then
    mkdir -p "$(dirname "$qt_log")"
    setsid bash "$repo/scripts/build-qt-windows.sh" >"$qt_log" 2>&1 </dev/null &
    qt_build=$!
    # A tree that fails to build ends this script: the Qt build stops too,
    # and the next run goes on from where it stopped.
    trap 'kill -- -"$qt_build" 2>/dev/null || true' EXIT
fi

status=0
jobs="$(nproc)"
run_ctest() { # title, build folder
    echo
    echo "=== $1"
    (cd "$2" && ctest --output-on-failure --timeout 300 -j "$jobs") || status=1
}

# The ordinary and Windows trees build without debugging information, which
# would take a third of their compile time and which no test reads; the
# clang tree keeps it for the sanitizers' and the fuzzer's reports.
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
if wanted ordinary; then
    cmake --build "$build"
    run_ctest "Tests" "$build"
else
    cmake --build "$build" --target brenvola-image
fi

# One clang tree for the sanitizers and the fuzzers: a second compiler beside
# the ordinary tree's gcc, and one build instead of two. Debug keeps it short
# (the fuzzers are optimised on their own); any report ends the test that
# made it.
if wanted sanitize || wanted fuzz; then
    CXX=clang++ cmake -S "$repo" -B "$build-clang" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DBRENVOLA_SANITIZE=ON -DBRENVOLA_FUZZ=ON
    cmake --build "$build-clang"
    # The tree's ctest sets the sanitizer options and leak suppressions itself.
    run_ctest "Tests built with clang under AddressSanitizer and UndefinedBehaviorSanitizer, and the bounded fuzz run" \
        "$build-clang"
fi

wanted windows || exit "$status"
echo
echo "=== Qt for Windows (log: $qt_log)"
if ! wait "$qt_build"; then
    tail -n 40 "$qt_log" >&2
    exit 1
fi
grep '^\[build-qt-windows\|^Reusing' "$qt_log" | tail -n 3
qt_windows="$(tail -n 1 "$qt_log")"
# The ordinary build's brenvola-image is what the Windows one must match.
cmake -S "$repo" -B "$build-windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DBRENVOLA_QT_WINDOWS="$qt_windows" \
    -DBRENVOLA_LINUX_IMAGE_PROGRAM="$build/cli/brenvola-image"
cmake --build "$build-windows"
run_ctest "Windows build (MinGW-w64) under Wine" "$build-windows"

exit "$status"
