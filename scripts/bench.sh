#!/usr/bin/env bash
# Measures the whole application at scale in the optimised build (build-release/) and prints
# one figure a line, "name value unit", then "bench done":
#   first_frame_ms         cold start to the first frame of the root view, median of five;
#   login_to_dashboard_ms  the login button to the dashboard with a 10,000-proxy / 200-group
#                          subscription applied;
#   rss_dashboard_mb, idle_cpu_visible_pct, max_stall_ms, max_stall_busy_ms,
#   delay_test_1000_s, rss_all_pages_mb, idle_cpu_hidden_pct (see tools/bench/bench_app.cpp).
# A figure that could not be taken is printed as "name - (why)". Runs under xvfb-run; takes
# about six minutes. Not part of the tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/build.sh" --release tavrix_runtime bench_startup bench_app >&2
bin="$root/build-release/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
screen=(-a -s "-screen 0 1280x1024x24")

if xvfb-run "${screen[@]}" "$bin/bench_startup" >"$work/startup.log" 2>&1; then
  sed -n 's/.*cold start to the first frame: median \([0-9.]*\) ms.*/first_frame_ms \1 ms/p' \
    "$work/startup.log"
else
  echo "first_frame_ms - (bench_startup failed, see its output below)"
  cat "$work/startup.log" >&2
fi

: >"$work/figures"
if ! xvfb-run "${screen[@]}" "$bin/bench_app" --figures "$work/figures" >"$work/app.log" 2>&1; then
  echo "bench_app ended with an error; the last lines of its output:" >&2
  tail -n 40 "$work/app.log" >&2
fi
# What the bench found behind a figure that missed (see tools/bench/bench_app.cpp).
grep -E '^(bench_app: |  +[0-9]+ )' "$work/app.log" >&2 || true
cat "$work/figures"
echo "bench done"
