#!/usr/bin/env bash
# Sets up the machine, builds Tavrix and starts it with the local demo panel.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
demo_pid=""
if [ -x "$root/build/bin/tavrix-demo-panel" ]; then
  "$root/build/bin/tavrix-demo-panel" &
  demo_pid=$!
  trap '[ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null || true' EXIT
fi
"$root/build/bin/tavrix" "$@"
