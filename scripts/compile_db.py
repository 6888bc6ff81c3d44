#!/usr/bin/env python3
"""Writes a compile database with one entry per source file, for clang tools.

Usage: compile_db.py BUILD_DIR OUT_DIR

The build's own database lists a unity-built target only through its merged
Unity/unity_N_cxx.cxx files, so a tool given the name of one of its sources finds no entry.
Each merged file names its sources; every source gets the merged file's command (the flags
are the target's, the same for all of them). A command from GCC's build holds -fcoroutines,
which clang does not know (coroutines come with -std=c++20 there), so it is dropped, and GCC's
own warning options must not be errors there. The sanitised build's precompiled header is left
out: a tool reads each file with only the includes it names, and the header's binary form is
tied to the compiler that wrote it.
"""
import json
import re
import shlex
import sys
from pathlib import Path

UNITY_INCLUDE = re.compile(r'^#include "([^"]+)"', re.MULTILINE)
GCC_ONLY = {"-fcoroutines"}
PRECOMPILED_HEADER_OPTIONS = {"-include-pch", "-include"}


def entries(build_dir):
    for entry in json.loads((build_dir / "compile_commands.json").read_text()):
        if "/Unity/unity_" not in entry["file"]:
            yield entry
            continue
        unity = Path(entry["file"])
        for source in UNITY_INCLUDE.findall(unity.read_text()):
            yield dict(entry, file=source, command=entry["command"].replace(str(unity), source))


def without_precompiled_header(arguments):
    kept = []
    i = 0
    while i < len(arguments):
        if (arguments[i] == "-Xclang" and i + 3 < len(arguments)
                and arguments[i + 1] in PRECOMPILED_HEADER_OPTIONS and arguments[i + 2] == "-Xclang"):
            i += 4
            continue
        kept.append(arguments[i])
        i += 1
    return [a for a in kept if a != "-Winvalid-pch"]


def for_clang(entry):
    arguments = [a for a in without_precompiled_header(shlex.split(entry["command"]))
                 if a not in GCC_ONLY]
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
