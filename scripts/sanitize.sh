#!/usr/bin/env bash
# Builds the unit and widget tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ (set ASAN_BUILD_DIR to change it) and runs them; the first
# finding, a leak included, fails its test. No leak suppressions are needed: what
# Qt and fontconfig keep at exit is still reachable, which LeakSanitizer does not report.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ASAN_BUILD_DIR:-$root/build-asan}
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON \
      -DORVANE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel 2

# The QtTest programs are the tests named tst_*; the end-to-end tests and the
# package checks run the whole desktop and are left to scripts/test.sh.
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -R '^tst_'
