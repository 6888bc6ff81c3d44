#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over our C++ sources (src/, core/, tools/) and
# fails on any finding. Builds first (incrementally, see build.sh) so that the compile database
# and the generated headers (moc, QML registrations, message catalogues) exist.
# Usage: scripts/lint.sh [options] [file regex]   e.g. scripts/lint.sh 'src/common/net/'
#   --changed          only the sources a change since scripts/checked_commit can affect
#   --record           after a clean run over the whole tree, and a clean whole-tree coroutine
#                      check, write the current commit into scripts/checked_commit (the work
#                      tree must hold no uncommitted change to the checked folders)
#   --no-build         use the build folder as it is (the test command has just built it)
#   --build-dir DIR    the build folder (default: build/)
#   --jobs N           parallel clang-tidy runs (default: TAVRIX_JOBS or the number of cores)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${TAVRIX_JOBS:-$(nproc)}"
build="$root/build"
changed=0 record=0 run_build=1 filter=""
while [ $# -gt 0 ]; do
  case "$1" in
    --changed) changed=1 ;;
    --record) record=1 ;;
    --no-build) run_build=0 ;;
    --build-dir) build="$(cd "$2" && pwd)"; shift ;;
    --jobs) jobs="$2"; shift ;;
    -*) echo "lint: unknown option $1" >&2; exit 2 ;;
    *) filter="$1" ;;
  esac
  shift
done
if [ $record -eq 1 ] && { [ $changed -eq 1 ] || [ -n "$filter" ]; }; then
  echo "lint: --record needs a run over the whole tree" >&2; exit 2
fi
if [ $record -eq 1 ] && [ -n "$(git -C "$root" status --porcelain -- src core tools tests scripts cmake .clang-tidy CMakeLists.txt)" ]; then
  echo "lint: --record needs a work tree without uncommitted changes" >&2; exit 2
fi
[ $run_build -eq 1 ] && "$root/scripts/build.sh"

# One entry per source: the build's own database lists unity-built libraries only through their
# merged files, which would leave most sources unread.
tidy_db="$build/tidy"
python3 "$root/scripts/compile_db.py" "$build" "$tidy_db"

mapfile -t files < <(cd "$root" && git ls-files 'src/*.cpp' 'core/*.cpp' 'tools/*.cpp' |
                     grep -E "${filter:-.}" | sed "s|^|$root/|")
[ ${#files[@]} -eq 0 ] && { echo "lint: no file matches '${filter}'"; exit 1; }
# A source the database does not know would be read with guessed flags or not at all.
missing="$(python3 - "$tidy_db/compile_commands.json" "${files[@]}" <<'EOF'
import json, sys
known = {e["file"] for e in json.load(open(sys.argv[1]))}
print("\n".join(f for f in sys.argv[2:] if f not in known))
EOF
)"
if [ -n "$missing" ]; then
  echo "$missing"; echo "lint: the sources above have no entry in the compile database"; exit 1
fi
everything=${#files[@]}
if [ $changed -eq 1 ]; then
  mapfile -t files < <(python3 "$root/scripts/changed_sources.py" "$root" "${files[@]}" | grep .)
  if [ ${#files[@]} -eq 0 ]; then
    echo "lint: 0 of $everything sources affected since the last checked state"; exit 0
  fi
fi

# A source that includes its own moc output needs its target's generated headers, which the
# sanitised build does not make for the programs it leaves out (the benchmarks).
for file in "${files[@]}"; do
  name="$(basename "${file%.cpp}")"
  if grep -q "^#include \"${name}.moc\"" "$file" &&
     [ -z "$(find "$build" -path "*_autogen/include/${name}.moc" -print -quit)" ]; then
    cmake --build "$build" --target "${name}_autogen" >/dev/null
  fi
done

# GCC-only warning options in the flags would be reported as unknown by clang.
# Headers are checked where they are ours, not the generated ones under build/.
report="$tidy_db/report.txt"
run-clang-tidy -quiet -p "$tidy_db" -j "$jobs" -header-filter="^$root/(src|core|tools)/" \
  -extra-arg=-Wno-unused-command-line-argument \
  "${files[@]}" 2>&1 | sed -e 's/\x1b\[[0-9;]*m//g' > "$report" || true
if grep -E '(warning|error): ' "$report" | grep -v 'warnings generated' >/dev/null; then
  grep -E -A3 '(warning|error): ' "$report" | grep -v '^--$' | head -400
  echo "lint: findings above (full report: $report)"
  exit 1
fi
if [ $changed -eq 1 ]; then
  echo "lint: ${#files[@]} of $everything sources affected since the last checked state, clean"
else
  echo "lint: ${#files[@]} files clean"
fi

if [ $record -eq 1 ]; then
  python3 "$root/scripts/check_coroutines.py" --db "$tidy_db" --root "$root" --jobs "$jobs" \
    --exclude tests/tooling/
  commit="$(git -C "$root" rev-parse HEAD)"
  { echo "$commit"; sed -n '/^#/p' "$root/scripts/checked_commit"; } > "$root/scripts/checked_commit.new"
  mv "$root/scripts/checked_commit.new" "$root/scripts/checked_commit"
  echo "lint: recorded $commit in scripts/checked_commit (commit that file)"
fi
