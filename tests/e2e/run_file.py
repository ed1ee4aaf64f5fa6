"""Runs one end-to-end test file with its tests side by side, each test in a process of its own
and a few at a time: the tests mostly wait for the program, the simulator's line rate and its
time-outs, so a file takes about the time of its longest tests.

    python3 run_file.py test_link_sharing.py

Prints each test's report in the file's order; fails when any test failed."""

import concurrent.futures
import os
import pathlib
import subprocess
import sys
import unittest

# Tests of one file that run at once.
JOBS = int(os.environ.get("TARVO_E2E_JOBS", "4"))


def test_names(module):
    pending = [unittest.defaultTestLoader.loadTestsFromModule(module)]
    names = []
    while pending:
        item = pending.pop(0)
        if isinstance(item, unittest.TestSuite):
            pending[0:0] = list(item)
        else:
            names.append("%s.%s" % (type(item).__name__, item._testMethodName))
    return names


def run_test(script, name):
    run = subprocess.run([sys.executable, "-m", "unittest", "%s.%s" % (script.stem, name)],
                         cwd=str(script.parent), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True)
    return run.stdout, run.returncode


def main():
    script = pathlib.Path(sys.argv[1]).resolve()
    sys.path.insert(0, str(script.parent))
    names = test_names(__import__(script.stem))
    if not names:
        print("no tests in %s" % script.name)
        return 1
    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        results = list(pool.map(lambda name: run_test(script, name), names))
    failed = []
    for name, (out, code) in zip(names, results):
        print("---- %s\n%s" % (name, out), end="" if out.endswith("\n") else "\n")
        if code != 0:
            failed.append(name)
    print("%d tests, %d failed%s"
          % (len(names), len(failed), ": " + ", ".join(failed) if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
