#!/usr/bin/env python3
"""The coroutine check: fails on the shapes of coroutine code that go wrong with GCC 12 and
QCoro 0.8 (docs/architecture.md gives the rule; scripts/coroutine_shapes.query the shapes).

Usage: check_coroutines.py --db DIR --root ROOT [--jobs N] [--changed] [--exclude PREFIX]...
                           [--expect-marked] [FILE...]

Reads every C++ source of src/, core/, tools/ and tests/ under ROOT that holds a co_await or a
co_return (or the FILEs given) with clang-query, through the compile database in DIR (see
compile_db.py), and prints one line per finding: "path:line:column: shape: what to do".
Findings in headers count once however many sources include them. A source clang cannot read
is a failure too: the check must not pass by not looking.
--changed reads only the sources a change since the last checked state can affect (see
changed_sources.py). --expect-marked tests the check itself: the findings in the FILEs must be
exactly their lines marked "// faulty: <shape>".
"""
import argparse
import json
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import changed_sources

FOLDERS = ("src", "core", "tools", "tests")
CLANG_QUERY = "clang-query"
COROUTINE = re.compile(rb"\bco_(await|return)\b")
FINDING = re.compile(r'^(?P<path>[^:\s]+):(?P<line>\d+):(?P<column>\d+): note: "(?P<shape>\w+)" binds here$')
MARK = re.compile(r"// faulty: (\w+)")
ERROR = re.compile(r"^(?P<path>[^:\s]+):\d+:\d+: (fatal )?error: ")
ADVICE = {
    "aggregate": "an aggregate temporary with members to destroy in an awaiting statement: "
                 "name it in a local first",
    "lambda": "a lambda capturing by value in an awaiting statement: name the lambda (or the "
              "task) in a local first",
    "conditional": "a ?: making a new object in an awaiting statement: name the value in a "
                   "local first",
    "co_return": "co_return of an object that is not a local (QCoro moves from it): copy it "
                 "into a local first",
}


def sources(root, database, given, excluded):
    if given:
        return [str(Path(f).resolve()) for f in given]
    listed = sorted({entry["file"] for entry in database})
    chosen = []
    for name in listed:
        relative = Path(name).relative_to(root) if name.startswith(str(root) + "/") else None
        if relative is None or relative.parts[0] not in FOLDERS:
            continue
        if any(str(relative).startswith(prefix) for prefix in excluded):
            continue
        if COROUTINE.search(Path(name).read_bytes()):
            chosen.append(name)
    return chosen


def check(source, db_dir, query):
    run = subprocess.run([CLANG_QUERY, "-p", str(db_dir), "-f", str(query), source],
                         capture_output=True, text=True)
    findings, errors = set(), []
    for line in (run.stdout + run.stderr).splitlines():
        if match := FINDING.match(line):
            if match["shape"] in ADVICE:
                findings.add((match["path"], int(match["line"]), int(match["column"]),
                              match["shape"]))
        elif ERROR.match(line):
            errors.append(line)
    if errors:
        errors = [f"{source}: clang cannot read it ({len(errors)} errors), first: {errors[0]}"]
    elif run.returncode != 0:
        errors = [f"{source}: clang-query failed ({run.returncode})"]
    return findings, errors


def marked(files):
    expected = set()
    for name in files:
        for number, line in enumerate(Path(name).read_text().splitlines(), 1):
            if match := MARK.search(line):
                expected.add((name, number, match[1]))
    return expected


def main():
    global CLANG_QUERY
    parser = argparse.ArgumentParser()
    parser.add_argument("--db", required=True, type=Path)
    parser.add_argument("--root", required=True, type=Path)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--clang-query", default="clang-query")
    parser.add_argument("--changed", action="store_true")
    parser.add_argument("--exclude", action="append", default=[])
    parser.add_argument("--expect-marked", action="store_true")
    parser.add_argument("files", nargs="*")
    arguments = parser.parse_args()
    CLANG_QUERY = arguments.clang_query
    root = arguments.root.resolve()
    database = json.loads((arguments.db / "compile_commands.json").read_text())
    query = Path(__file__).with_name("coroutine_shapes.query")
    files = sources(root, database, arguments.files, arguments.exclude)
    everything = len(files)
    if arguments.changed:
        files = changed_sources.affected(root, files)
    with ThreadPoolExecutor(arguments.jobs) as pool:
        results = list(pool.map(lambda f: check(f, arguments.db, query), files))
    findings = set().union(*(f for f, _ in results)) if results else set()
    errors = [e for _, errs in results for e in errs]
    ours = sorted(f for f in findings if f[0].startswith(str(root) + "/"))
    if arguments.expect_marked:
        return expect_marked(root, files, ours, errors)
    for path, line, column, shape in ours:
        print(f"{Path(path).relative_to(root)}:{line}:{column}: {shape}: {ADVICE[shape]}")
    for error in errors:
        print(error)
    if ours or errors:
        print(f"coroutines: {len(ours)} finding(s), {len(errors)} unreadable source(s) in "
              f"{len(files)} of {everything} sources; the rule is in docs/architecture.md")
        return 1
    print(f"coroutines: {len(files)} of {everything} sources read (the others are unchanged "
          "since the last checked state), and they follow the coroutine rule"
          if arguments.changed else f"coroutines: {len(files)} sources follow the coroutine rule")
    return 0


def expect_marked(root, files, found, errors):
    expected = marked(files)
    got = {(path, line, shape) for path, line, _, shape in found}
    for path, line, shape in sorted(expected - got):
        print(f"{Path(path).relative_to(root)}:{line}: missed: {shape}")
    for path, line, shape in sorted(got - expected):
        print(f"{Path(path).relative_to(root)}:{line}: found where nothing is marked: {shape}")
    for error in errors:
        print(error)
    if expected != got or errors or not expected:
        print("coroutines.check: the check does not find exactly the marked shapes")
        return 1
    print(f"coroutines.check: the check finds the {len(expected)} marked shapes and nothing else")
    return 0


if __name__ == "__main__":
    sys.exit(main())
