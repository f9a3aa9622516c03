#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with CTest,
# three times over:
#   1. build-test           the ordinary build (RelWithDebInfo), every test;
#   2. build-test-sanitize  the same suite built with AddressSanitizer and
#                           UndefinedBehaviorSanitizer (gcc), every test;
#   3. build-test-fuzz      clang without Qt: the image tests and a bounded
#                           libFuzzer run over the image and text conversions.
# Each CTest run prints its own summary; the script fails if any of them fails.
# BRENVOLA_TEST_BUILD moves the three build folders (default: build-test).
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BRENVOLA_TEST_BUILD:-$repo/build-test}"

bash "$repo/scripts/install-deps.sh" --test

status=0
run_ctest() { # title, build folder
    echo
    echo "=== $1"
    (cd "$2" && ctest --output-on-failure --timeout 300) || status=1
}

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"
run_ctest "Tests" "$build"

# Debug keeps the sanitized build short; any report ends the test that made it.
cmake -S "$repo" -B "$build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DBRENVOLA_SANITIZE=ON
cmake --build "$build-sanitize"
# The tree's ctest sets the sanitizer options and leak suppressions itself.
run_ctest "Tests under AddressSanitizer and UndefinedBehaviorSanitizer" \
    "$build-sanitize"

CXX=clang++ cmake -S "$repo" -B "$build-fuzz" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVOLA_GUI=OFF -DBRENVOLA_FUZZ=ON
cmake --build "$build-fuzz"
run_ctest "Image tests built with clang, and the bounded fuzz run" "$build-fuzz"

exit "$status"
