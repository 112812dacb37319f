#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: all of them under AddressSanitizer and
# UndefinedBehaviorSanitizer, the thread hand-off tests again under ThreadSanitizer, and the
# optimised build's tests (benchmarks compiled, not run).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
jobs="$(nproc)"
for preset in asan tsan release; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
for preset in asan tsan release; do
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done
