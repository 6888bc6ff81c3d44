#!/usr/bin/env bash
# Configures and builds one of the two build folders (every executable lands in <folder>/bin):
#   scripts/build.sh                       build/: sanitised (ASan + UBSan, clang), with every test;
#                                          what scripts/test.sh runs.
#   scripts/build.sh --release [TARGET...] build-release/: optimised, no sanitizers, no tests;
#                                          what scripts/run.sh starts and benchmarks measure.
#                                          Builds only the named targets when given.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${TAVRIX_JOBS:-$(nproc)}"
if [ "${1:-}" = "--release" ]; then
  shift
  cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DTAVRIX_SANITIZE=OFF -DBUILD_TESTING=OFF >/dev/null
  targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build "$root/build-release" -j "$jobs" "${targets[@]}"
else
  # clang compiles this tree three to four times faster than GCC 12, most of all the test
  # executables; tests/tooling keeps a GCC program for GCC's coroutine faults (docs/architecture.md).
  cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTAVRIX_SANITIZE=ON >/dev/null
  cmake --build "$root/build" -j "$jobs"
fi
