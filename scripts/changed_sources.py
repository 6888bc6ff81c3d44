#!/usr/bin/env python3
"""The sources a change since the last checked state can affect.

Usage: changed_sources.py ROOT [SOURCE...]   prints those of the SOURCEs (absolute paths) that
                                              the change can affect, or every one of them

scripts/checked_commit names the last commit at which the whole tree passed the lint and the
coroutine check (scripts/lint.sh --record writes it). A source is affected when it, or a file of
ours it includes (directly or through other files of ours), differs from that commit, committed
or not. Every source counts as affected when the commit is not at hand (no git, a shallow
clone), or when what decides the outcome of the checks changed (see ANY_CHANGE).
"""
import re
import subprocess
import sys
from pathlib import Path

MARKER = "scripts/checked_commit"
FOLDERS = ("src", "core", "tools", "tests")
# A change to these can change the outcome for every file.
ANY_CHANGE = (".clang-tidy", "scripts/coroutine_shapes.query", "scripts/check_coroutines.py",
              "scripts/compile_db.py", "scripts/changed_sources.py", "scripts/lint.sh",
              "cmake/TavrixTargets.cmake", "CMakeLists.txt")
INCLUDE = re.compile(rb'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.MULTILINE)


def git(root, *arguments):
    run = subprocess.run(["git", "-C", str(root), *arguments], capture_output=True, text=True)
    return run.stdout.split("\n") if run.returncode == 0 else None


def changed_files(root):
    """The files that differ from the checked commit (relative paths), or None for all."""
    marker = root / MARKER
    if not marker.exists():
        return None
    words = marker.read_text().split()
    commit = next((w for w in words if re.fullmatch(r"[0-9a-f]{40}", w)), None)
    if commit is None or git(root, "cat-file", "-e", commit + "^{commit}") is None:
        return None
    tracked = git(root, "diff", "--name-only", commit, "--")
    untracked = git(root, "ls-files", "--others", "--exclude-standard")
    if tracked is None or untracked is None:
        return None
    return {name for name in tracked + untracked if name}


def includers(root):
    """For each file of ours, the files of ours that include it."""
    files = [p for folder in FOLDERS for p in (root / folder).rglob("*")
             if p.suffix in (".h", ".cpp")]
    by_name = {}
    for path in files:
        relative = path.relative_to(root)
        # Reachable as "<folder below an include root>/<file>" and as its bare name.
        for start in range(1, len(relative.parts)):
            by_name.setdefault("/".join(relative.parts[start:]), set()).add(path)
    result = {}
    for path in files:
        for name in INCLUDE.findall(path.read_bytes()):
            for target in by_name.get(name.decode(errors="replace"), ()):
                result.setdefault(target, set()).add(path)
    return result


def affected(root, sources):
    root = Path(root).resolve()
    changed = changed_files(root)
    if changed is None or any(name in changed for name in ANY_CHANGE):
        return list(sources)
    reached = {root / name for name in changed}
    pending = list(reached)
    users = includers(root)
    while pending:
        for user in users.get(pending.pop(), ()):
            if user not in reached:
                reached.add(user)
                pending.append(user)
    return [s for s in sources if Path(s) in reached]


if __name__ == "__main__":
    print("\n".join(affected(sys.argv[1], sys.argv[2:])))
