#!/usr/bin/env bash
# Configures and builds into ./build, or with --sanitize into ./build-sanitize
# with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
dir=build
extra=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  extra=(-DRADIO_SANITIZE=ON)
fi
if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
  rm -rf "$dir"
fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
# A compiler job takes up to about 1 GB here: keep to what memory allows.
jobs=$(nproc)
mem_gb=$(awk '/MemAvailable/ {print int($2 / 1048576)}' /proc/meminfo 2>/dev/null || echo 0)
if [ "${mem_gb:-0}" -ge 1 ] && [ "$mem_gb" -lt "$jobs" ]; then jobs=$mem_gb; fi
cmake --build "$dir" -j"$jobs"
