#!/usr/bin/env bash
# Runs the timing-sensitive tests (CTest label `loaded`) of the sanitised build/ beside busy
# processes, as on a machine whose other work shares the tests' cores: the tests are pinned to
# CPUS (default 0,1: a two-core machine) and LOOPS busy loops are pinned to each of those CPUs
# for as long as the run lasts; they are stopped by their own process ids afterwards.
#   scripts/test_loaded.sh                     every test labelled `loaded`, three at a time
#   CPUS=2,3 LOOPS=1 scripts/test_loaded.sh -R tst_app_window
# Arguments go to ctest after `-L loaded`. Build first (scripts/build.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cpus="${CPUS:-0,1}"
loops="${LOOPS:-2}"
[ -d "$root/build" ] || { echo "build/ is missing: run scripts/build.sh first" >&2; exit 2; }

busy=()
stop_busy() {
  for pid in "${busy[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${busy[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_busy EXIT

IFS=',' read -r -a cpu_list <<<"$cpus"
for cpu in "${cpu_list[@]}"; do
  for ((i = 0; i < loops; i++)); do
    taskset -c "$cpu" sh -c 'while :; do :; done' &
    busy+=("$!")
  done
done
echo "[test_loaded] ${#busy[@]} busy loops on CPUs $cpus (pids ${busy[*]})" >&2

# As the test command runs them: one test more than the cores.
jobs="$((${#cpu_list[@]} + 1))"
cd "$root/build"
taskset -c "$cpus" ctest -L loaded -j "$jobs" --output-on-failure "$@"
