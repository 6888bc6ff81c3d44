#!/usr/bin/env bash
# Sets up the machine, builds Tavrix with its tests in build/ (sanitised) and runs every test
# through CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$root/build"
ctest --output-on-failure -j "${TAVRIX_JOBS:-$(nproc)}" "$@"
