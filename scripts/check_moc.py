#!/usr/bin/env python3
"""Checks that moc's output for every header of the tree is the same through
cmake/moc_own_headers.sh.in (moc reading only this tree's headers) as with Qt's whole include
path. Run it after a build when a class declaration uses a new kind of Qt type:
    scripts/check_moc.py [BUILD_DIR]        (build/ by default)
Prints each file whose output differs and exits non-zero if any does. A difference only in the
#include lines moc copies from Qt's headers (Q_MOC_INCLUDE) is reported but allowed: those add
headers that the generated code compiles without here, or the build would fail."""
import glob, json, os, re, subprocess, sys, tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'build'))
wrapper = os.path.join(build, 'moc_own_headers.sh')
macros = re.compile(r'\b(Q_OBJECT|Q_GADGET|Q_GADGET_EXPORT|Q_NAMESPACE|Q_NAMESPACE_EXPORT)\b')


def run(tool, args, source, out):
    subprocess.run([tool] + args + ['-o', out, source], check=True)
    code = open(out).read().split('\n')
    body = [line for line in code if not line.startswith('** Created by')]
    includes = [line for line in body if line.startswith('#include <')]
    rest = [line for line in body if not line.startswith('#include <')]
    json_out = out + '.json'
    data = open(json_out).read() if os.path.exists(json_out) else ''
    if os.path.exists(json_out):
        os.remove(json_out)
    return rest, includes, data


def main():
    seen = set()
    checked = failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for info_path in sorted(glob.glob(f'{build}/**/*_autogen.dir/AutogenInfo.json', recursive=True)):
            info = json.load(open(info_path))
            moc = info['QT_MOC_EXECUTABLE']
            args = ['-D' + d for d in info['MOC_DEFINITIONS']] + ['-I' + i for i in info['MOC_INCLUDES']]
            args += ['--include', info['MOC_PREDEFS_FILE']] + info['MOC_OPTIONS']
            for entry in info['HEADERS'] + info['SOURCES']:
                path = entry[0]
                if (path in seen or 'M' not in entry[1] or not path.startswith(root + '/')
                        or not os.path.exists(path)):
                    continue
                seen.add(path)
                if not macros.search(open(path, errors='replace').read()):
                    continue
                checked += 1
                whole = run(moc, args, path, os.path.join(tmp, 'whole.cpp'))
                own = run(wrapper, args, path, os.path.join(tmp, 'own.cpp'))
                if whole[0] != own[0] or whole[2] != own[2]:
                    failed += 1
                    print(f'differs: {os.path.relpath(path, root)}')
                elif whole[1] != own[1]:
                    print(f'includes only: {os.path.relpath(path, root)}')
    print(f'{checked} files checked, {failed} differ')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
