#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   tools/test.sh        the ci build (optimised, assertions on, warnings as errors)
#   tools/test.sh dev    the sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer)
# Further arguments go to ctest, e.g. tools/test.sh ci -R Taxi
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-ci}"
shift || true
tools/install-deps.sh
jobs=$(nproc)
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --preset "$preset" -j "$jobs" "$@"
