#!/usr/bin/env python3
"""Checks that every #include "..." under src/ stays inside the layout: a folder includes its own
headers and those of the folders below it, never one above it or one beside it.

Usage: check_includes.py SRC_DIR. Exit 0 when every include keeps to the order, 1 otherwise,
with one line per include that does not."""

import pathlib
import re
import sys

# Each folder of src/ with the folders it builds on directly; what those build on is below it
# too. The core (data, platform, link, rules) has no screen; the screen (shell, then comms,
# editors and hexedit side by side, then app) and tarvo-cli are the two front ends on it.
BUILDS_ON = {
    "data": [],
    "platform": ["data"],
    "link": ["platform"],
    "rules": ["link"],
    "shell": ["rules"],
    "comms": ["shell"],
    "editors": ["shell"],
    "hexedit": ["shell"],
    "app": ["comms", "editors", "hexedit"],
    "cli": ["rules"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def below(folder):
    """Every folder that folder may include, its own among them."""
    allowed = {folder}
    pending = list(BUILDS_ON[folder])
    while pending:
        lower = pending.pop()
        if lower not in allowed:
            allowed.add(lower)
            pending.extend(BUILDS_ON[lower])
    return allowed


def problems(src):
    found = []
    folders = sorted(p.name for p in src.iterdir() if p.is_dir())
    for folder in folders:
        if folder not in BUILDS_ON:
            found.append(f"src/{folder}/: a folder the layout does not name")
    for name in sorted(BUILDS_ON):
        if not any((src / name).glob("*.[ch]*")):
            found.append(f"src/{name}/: no sources, the layout names it")
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in BUILDS_ON:
            continue
        allowed = below(folder)
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            parts = target.split("/")
            where = f"{path.relative_to(src.parent)}:{number}: \"{target}\""
            if ".." in parts:
                found.append(f"{where} climbs out of its folder")
            elif len(parts) > 1 and parts[0] not in allowed:
                found.append(f"{where}: {folder} may use only {', '.join(sorted(allowed))}")
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    found = problems(pathlib.Path(sys.argv[1]).resolve())
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
