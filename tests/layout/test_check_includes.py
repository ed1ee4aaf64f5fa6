#!/usr/bin/env python3
"""The include check on a copy of src/: the copy as it is passes, and each planted include that
leaves the layout makes it fail naming the planted line.

Usage: test_check_includes.py SRC_DIR"""

import pathlib
import shutil
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("check_includes.py")

# (file that gets the include, the include, why it breaks the layout)
PLANTS = [
    ("data/codec.cpp", "shell/msgbox.h", "the core reaches the screen"),
    ("platform/clock.cpp", "link/ring.h", "a core folder reaches one above it"),
    ("rules/stamp.cpp", "editors/channels.h", "the rules reach their views"),
    ("link/frame.cpp", "comms/eprom.h", "the link reaches its screen host"),
    ("shell/history.cpp", "app/menus.h", "the screen kit reaches the program"),
    ("comms/eprom.cpp", "editors/channels.h", "sideways between screen folders"),
    ("cli/json.cpp", "shell/history.h", "the command line reaches the screen"),
    ("app/menus.cpp", "cli/json.h", "the screen reaches the command line"),
    ("data/crc32.cpp", "../shell/msgbox.h", "a path out of the folder"),
]


def run_check(src):
    return subprocess.run([sys.executable, str(CHECK), str(src)], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        src = pathlib.Path(tmp) / "src"
        shutil.copytree(sys.argv[1], src)
        clean = run_check(src)
        if clean.returncode != 0:
            failures.append(f"the unplanted copy fails:\n{clean.stdout}")
        for name, include, why in PLANTS:
            target = src / name
            original = target.read_text()
            target.write_text(original + f'#include "{include}"\n')
            result = run_check(src)
            target.write_text(original)
            if result.returncode != 1 or f"src/{name}:" not in result.stdout or include not in result.stdout:
                failures.append(f"{why}: {name} including {include} passed (exit {result.returncode})")
        stray = src / "extra"
        stray.mkdir()
        (stray / "extra.h").write_text('#include "data/data.h"\n')
        if run_check(src).returncode != 1:
            failures.append("a folder the layout does not name passed")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
