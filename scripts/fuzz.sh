#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz, clang with libFuzzer, ASan and UBSan) in build-fuzz/
# and runs them:
#   scripts/fuzz.sh [SECONDS] [TARGET...]  runs each target (all when none is named) for
#                                          SECONDS (60 by default), one after the other;
#   scripts/fuzz.sh --build                only builds them (the test command's first step).
# Each target starts from its seeds in tests/fuzz/corpus/<target> and keeps what it finds in
# build-fuzz/corpus/<target>; an input that crashes, hangs or trips a sanitizer is written to
# build-fuzz/artifacts/<target>/ and fails the run. Add such an input to the seeds once fixed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${TAVRIX_JOBS:-$(nproc)}"
out="$root/build-fuzz"
targets=(subscription share_link core_link preferences panel_reply remote_config script_result
         provider_figures config_document json_text name_pattern)

cmake -S "$root/tests/fuzz" -B "$out" -G Ninja -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$out" -j "$jobs"
[ "${1:-}" = "--build" ] && exit 0

seconds=60
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  seconds="$1"
  shift
fi
[ $# -gt 0 ] && targets=("$@")

# Leaks count as findings, as in the tests (tests/support/lsan_suppressions.txt).
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan_suppressions.txt:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:${UBSAN_OPTIONS:-}"
for target in "${targets[@]}"; do
  mkdir -p "$out/corpus/$target" "$out/artifacts/$target"
  # The readers of whole documents expand their inputs: see tests/fuzz/fuzz_tests.cmake.
  rss=4096
  [[ "$target" =~ ^(config_document|json_text)$ ]] && rss=1024
  echo "== fuzz_$target for ${seconds}s"
  "$out/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb="$rss" \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/artifacts/$target/" \
    "$out/corpus/$target" "$root/tests/fuzz/corpus/$target"
done
