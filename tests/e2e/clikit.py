"""Each command-line test in a fresh working folder of its own, and tarvo-cli run in it."""

import os
import shutil
import subprocess
import tempfile
import unittest

from harness import BUILD

CLI = BUILD / "tarvo-cli"


class FolderCase(unittest.TestCase):
    prefix = "tarvo-cli-"

    def setUp(self):
        # The real path, as the program names the files it logs.
        self.dir = os.path.realpath(tempfile.mkdtemp(prefix=self.prefix))
        self.addCleanup(shutil.rmtree, self.dir)

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def write(self, name, data):
        with open(self.path(name), "w" if isinstance(data, str) else "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def exists(self, name):
        return os.path.exists(self.path(name))

    def run_cli(self, *args, env=None, timeout=30):
        """Exit code, standard output and standard error of tarvo-cli in the folder."""
        done = subprocess.run([str(CLI), *args], cwd=self.dir, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
        return done.returncode, done.stdout.decode(), done.stderr.decode()
