#!/usr/bin/env bash
# Sets up the machine, builds the optimised Tavrix (build-release/, only what a start needs)
# and starts it with the local demo panel.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --release tavrix_runtime
bin="$root/build-release/bin"
"$bin/tavrix-demo-panel" &
demo_pid=$!
trap 'kill "$demo_pid" 2>/dev/null || true' EXIT
"$bin/tavrix" "$@"
