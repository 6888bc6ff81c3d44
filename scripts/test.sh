#!/usr/bin/env bash
# Sets up the machine, builds Tavrix with its tests in build/ (sanitised) and runs every test
# through CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$root/build"
# Many tests wait on the processes and servers they start part of the time: one test more than
# the cores keeps the cores busy (on two cores, 562 s instead of 635 s).
jobs="${TAVRIX_JOBS:-$(nproc)}"
ctest --output-on-failure -j "$((jobs + 1))" "$@"
