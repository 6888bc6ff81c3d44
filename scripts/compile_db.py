#!/usr/bin/env python3
"""Writes a compile database with one entry per source file, for clang tools.

Usage: compile_db.py BUILD_DIR OUT_DIR

The build's own database lists a unity-built target only through its merged
Unity/unity_N_cxx.cxx files, so a tool given the name of one of its sources finds no entry.
Each merged file names its sources; every source gets the merged file's command (the flags
are the target's, the same for all of them). The commands are GCC's: clang does not know
-fcoroutines (coroutines come with -std=c++20 there), so it is dropped, and GCC's own warning
options must not be errors there.
"""
import json
import re
import shlex
import sys
from pathlib import Path

UNITY_INCLUDE = re.compile(r'^#include "([^"]+)"', re.MULTILINE)
GCC_ONLY = {"-fcoroutines"}


def entries(build_dir):
    for entry in json.loads((build_dir / "compile_commands.json").read_text()):
        if "/Unity/unity_" not in entry["file"]:
            yield entry
            continue
        unity = Path(entry["file"])
        for source in UNITY_INCLUDE.findall(unity.read_text()):
            yield dict(entry, file=source, command=entry["command"].replace(str(unity), source))


def for_clang(entry):
    arguments = [a for a in shlex.split(entry["command"]) if a not in GCC_ONLY]
    arguments[1:1] = ["-Wno-unknown-warning-option"]
    return {"directory": entry["directory"], "file": entry["file"], "arguments": arguments}


def main():
    build_dir, out_dir = Path(sys.argv[1]), Path(sys.argv[2])
    out_dir.mkdir(parents=True, exist_ok=True)
    database = [for_clang(entry) for entry in entries(build_dir)]
    target = out_dir / "compile_commands.json"
    text = json.dumps(database, indent=1)
    if not target.exists() or target.read_text() != text:
        target.write_text(text)


if __name__ == "__main__":
    main()
