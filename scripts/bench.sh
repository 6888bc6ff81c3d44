#!/usr/bin/env bash
# Measures the whole application at scale in the optimised build (build-release/) and prints
# one figure a line, "name value unit", then "bench done":
#   first_frame_ms         cold start to the first frame of the root view, median of five;
#   login_to_dashboard_ms  the login button to the dashboard with a 10,000-proxy / 200-group
#                          subscription applied;
#   rss_dashboard_mb, idle_cpu_visible_pct, max_stall_ms, max_stall_busy_ms,
#   delay_test_1000_s, rss_all_pages_mb, idle_cpu_hidden_pct (see tools/bench/bench_app.cpp);
#   scale_login_to_dashboard_ms, scale_rss_mb, scale_max_stall_ms, scale_max_stall_busy_ms
#                          the same with a 100,000-proxy / 1,000-group subscription.
# With BENCH_RUNS=N (default 1) it measures N times, prints each run's figures on stderr and
# the median of each figure on stdout. A figure that could not be taken is printed as
# "name - (why)". Runs under xvfb-run; takes about eight minutes a run. Not part of the tests.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${BENCH_RUNS:-1}"
"$root/scripts/build.sh" --release tavrix_runtime bench_startup bench_app >&2
bin="$root/build-release/bin"
work="$(mktemp -d)"
# The runs make their fresh homes and temporary files under $work; what a run that was killed
# leaves behind goes with it, even when this script fails or is stopped. The core's socket
# folder is always in /tmp: the run marker in the home names it.
cleanup() {
  local marker folder
  while IFS= read -r -d '' marker; do
    folder="$(head -c 4096 "$marker" 2>/dev/null || true)"
    case "$folder" in
      /tmp/TavrixSocket_??????)
        rm -f "$folder/core.sock"
        rmdir "$folder" 2>/dev/null || true
        ;;
    esac
  done < <(find "$work" -type f -name running -print0 2>/dev/null)
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/tmp"
export TMPDIR="$work/tmp"
screen=(-a -s "-screen 0 1280x1024x24")

# One run's figures into $1.
measure() {
  local figures="$1"
  : >"$figures"
  if xvfb-run "${screen[@]}" "$bin/bench_startup" >"$work/startup.log" 2>&1; then
    sed -n 's/.*cold start to the first frame: median \([0-9.]*\) ms.*/first_frame_ms \1 ms/p' \
      "$work/startup.log" >>"$figures"
  else
    echo "first_frame_ms - (bench_startup failed, see its output above)" >>"$figures"
    cat "$work/startup.log" >&2
  fi
  local mode
  for mode in usual scale; do
    local options=(--figures "$figures")
    [ "$mode" = scale ] && options+=(--scale)
    if ! xvfb-run "${screen[@]}" "$bin/bench_app" "${options[@]}" >"$work/app.log" 2>&1; then
      echo "bench_app ($mode) ended with an error; the last lines of its output:" >&2
      tail -n 40 "$work/app.log" >&2
    fi
    # What the bench found behind a figure that missed (see tools/bench/bench_app.cpp).
    echo "bench_app ($mode):" >&2
    grep -E '^(bench_app: |  +[0-9.]+ )' "$work/app.log" >&2 || true
  done
}

if [ "$runs" -le 1 ]; then
  measure "$work/figures"
  cat "$work/figures"
else
  for run in $(seq 1 "$runs"); do
    measure "$work/figures.$run"
    echo "run $run (load $(cut -d' ' -f1-3 /proc/loadavg)):" >&2
    sed 's/^/  /' "$work/figures.$run" >&2
  done
  # The median of each figure over the runs that took it; a figure no run took stays as the
  # first run printed it.
  cat "$work"/figures.* | awk '
    $2 == "-" { if (!($1 in missing)) missing[$1] = $0; if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 }; next }
    { if (!($1 in seen)) { seen[$1] = 1; order[++n] = $1 }
      values[$1] = values[$1] " " $2; unit[$1] = $3 }
    END {
      for (i = 1; i <= n; ++i) {
        name = order[i]
        if (!(name in values)) { print missing[name]; continue }
        count = split(substr(values[name], 2), v, " ")
        for (a = 1; a <= count; ++a) for (b = a + 1; b <= count; ++b) if (v[b] + 0 < v[a] + 0) { t = v[a]; v[a] = v[b]; v[b] = t }
        median = count % 2 ? v[(count + 1) / 2] : (v[count / 2] + v[count / 2 + 1]) / 2
        printf "%s %s %s (median of %d)\n", name, median, unit[name], count
      }
    }'
fi
echo "bench done"
