#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with CTest,
# three times over:
#   1. build-test           the ordinary build (RelWithDebInfo), every test;
#   2. build-test-sanitize  the same suite built with AddressSanitizer and
#                           UndefinedBehaviorSanitizer (gcc), every test;
#   3. build-test-fuzz      clang without Qt: the image tests and a bounded
#                           libFuzzer run over the image and text conversions.
# Each CTest run prints its own summary; the script fails if any of them fails.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$repo/scripts/install-deps.sh"

status=0
run_ctest() { # title, build folder
    echo
    echo "=== $1"
    (cd "$2" && ctest --output-on-failure --timeout 300) || status=1
}

cmake -S "$repo" -B "$repo/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$repo/build-test"
run_ctest "Tests" "$repo/build-test"

# Debug keeps the sanitized build short; any report ends the test that made it.
cmake -S "$repo" -B "$repo/build-test-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DBRENVOLA_SANITIZE=ON
cmake --build "$repo/build-test-sanitize"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    run_ctest "Tests under AddressSanitizer and UndefinedBehaviorSanitizer" \
    "$repo/build-test-sanitize"

CXX=clang++ cmake -S "$repo" -B "$repo/build-test-fuzz" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVOLA_GUI=OFF -DBRENVOLA_FUZZ=ON
cmake --build "$repo/build-test-fuzz"
run_ctest "Image tests built with clang, and the bounded fuzz run" "$repo/build-test-fuzz"

exit "$status"
