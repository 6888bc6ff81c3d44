#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over our C++ sources (src/, core/, tools/) and
# fails on any finding. Builds first (incrementally, see build.sh) so that the compile database
# and the generated headers (moc, QML registrations, message catalogues) exist.
# Usage: scripts/lint.sh [file regex]   e.g. scripts/lint.sh 'src/common/net/'
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${TAVRIX_JOBS:-$(nproc)}"
"$root/scripts/build.sh"

# The compile database is GCC's: clang does not know -fcoroutines (coroutines come with
# -std=c++20 there), so clang-tidy reads a copy without it.
tidy_db="$root/build/tidy"
mkdir -p "$tidy_db"
sed -e 's/ -fcoroutines\b//g' "$root/build/compile_commands.json" > "$tidy_db/compile_commands.json"

filter="${1:-}"
mapfile -t files < <(cd "$root" && git ls-files 'src/*.cpp' 'core/*.cpp' 'tools/*.cpp' |
                     grep -E "${filter:-.}" | sed "s|^|$root/|")
[ ${#files[@]} -eq 0 ] && { echo "lint: no file matches '${filter}'"; exit 1; }

# GCC-only warning options in the flags would be reported as unknown by clang.
# Headers are checked where they are ours, not the generated ones under build/.
run-clang-tidy -quiet -p "$tidy_db" -j "$jobs" -header-filter="^$root/(src|core|tools)/" \
  -extra-arg=-Wno-unknown-warning-option -extra-arg=-Wno-unused-command-line-argument \
  "${files[@]}" 2>&1 | sed -e 's/\x1b\[[0-9;]*m//g' > "$tidy_db/report.txt" || true
if grep -E '(warning|error): ' "$tidy_db/report.txt" | grep -v 'warnings generated' >/dev/null; then
  grep -E -A3 '(warning|error): ' "$tidy_db/report.txt" | grep -v '^--$' | head -400
  echo "lint: findings above (full report: $tidy_db/report.txt)"
  exit 1
fi
echo "lint: ${#files[@]} files clean"
