#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite headless.
# With --sanitize the suite is built and run under AddressSanitizer and
# UndefinedBehaviorSanitizer instead.
set -euo pipefail
cd "$(dirname "$0")"
./deps.sh
dir=build
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  ./build.sh --sanitize
  # Qt and fontconfig keep caches alive until exit; leak reports would be theirs.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
else
  ./build.sh
fi
export QT_QPA_PLATFORM=offscreen
cd "$dir"
ctest --output-on-failure -j"$(nproc)"
