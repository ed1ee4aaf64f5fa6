"""The installed tree: `cmake --install` into a staging folder (DESTDIR), the programs run from
another folder, the installed program finds its help file under its prefix, the manual pages
render without a warning, and the uninstall script removes every file again.

The staged installs use the component, whose manifest (install_manifest_tarvo.txt) is not the
one a real `make install` leaves for `make uninstall` (install_manifest.txt)."""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "e2e"))
import harness  # noqa: E402
from harness import Tarvo  # noqa: E402

SOURCE = harness.REPO
BUILD = harness.BUILD
PREFIX = "/opt/tarvo-test"
MANIFEST = BUILD / "install_manifest_tarvo.txt"
REAL_MANIFEST = BUILD / "install_manifest.txt"

EXPECTED = [
    "bin/tarvo",
    "bin/tarvo-cli",
    "bin/tarvo-unit",
    "share/tarvo/TARVOHELP.HLP",
    "share/man/man1/tarvo.1.gz",
    "share/man/man1/tarvo-cli.1.gz",
    "share/man/man1/tarvo-unit.1.gz",
    "share/bash-completion/completions/tarvo-cli",
]


def stage(destdir):
    """Installs the build into destdir + PREFIX; returns the files the manifest lists."""
    subprocess.run(["cmake", "--install", str(BUILD), "--prefix", PREFIX, "--component", "tarvo"],
                   env=dict(os.environ, DESTDIR=str(destdir)), check=True,
                   stdout=subprocess.DEVNULL)
    return MANIFEST.read_text().split()


def file_state(path):
    return path.read_bytes() if path.exists() else None


class InstalledTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.destdir = pathlib.Path(tempfile.mkdtemp(prefix="tarvo-install-"))
        cls.real_manifest_before = file_state(REAL_MANIFEST)
        cls.manifest = stage(cls.destdir)
        cls.root = cls.destdir / PREFIX.lstrip("/")
        cls.elsewhere = pathlib.Path(tempfile.mkdtemp(prefix="tarvo-elsewhere-"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.destdir, ignore_errors=True)
        shutil.rmtree(cls.elsewhere, ignore_errors=True)

    def run_installed(self, *args):
        return subprocess.run([str(self.root / "bin" / args[0]), *args[1:]], cwd=self.elsewhere,
                              capture_output=True, text=True, timeout=30)

    def test_every_file_in_its_place_and_in_the_manifest(self):
        for name in EXPECTED:
            self.assertTrue((self.root / name).is_file(), name)
        self.assertEqual(sorted(self.manifest), sorted("%s/%s" % (PREFIX, name) for name in EXPECTED))
        for program in ("tarvo", "tarvo-cli", "tarvo-unit"):
            self.assertTrue(os.access(self.root / "bin" / program, os.X_OK), program)
        self.assertEqual((self.root / "share/tarvo/TARVOHELP.HLP").read_bytes(),
                         (SOURCE / "help/TARVOHELP.HLP").read_bytes())

    def test_a_real_installs_manifest_is_left_alone(self):
        self.assertEqual(file_state(REAL_MANIFEST), self.real_manifest_before)

    def test_the_programs_run_from_another_folder(self):
        for program in ("tarvo", "tarvo-cli"):
            done = self.run_installed(program, "--version")
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertRegex(done.stdout, r"^%s \d+\.\d+\.\d+\n$" % program)
        done = self.run_installed("tarvo-unit", "--help")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("--fault NAME", done.stdout)
        done = self.run_installed("tarvo-cli", "info", "missing.dat")
        self.assertEqual(done.returncode, 2)

    def test_the_installed_program_finds_its_help_file_under_its_prefix(self):
        installed_help = (self.root / "share/tarvo/TARVOHELP.HLP").read_text()
        channel_topic = "The 80 channels, one per row"
        self.assertIn(channel_topic, installed_help)
        with Tarvo(start=False) as t:
            t.program = self.root / "bin" / "tarvo"
            t.start()
            self.assertFalse(t.path("TARVOHELP.HLP").exists())
            t.dismiss_about()
            self.assertIn(channel_topic, t.help_probe())
            t.press("M-x")
            self.assertEqual(t.wait_exit(), 0)

    def test_each_manual_page_renders_without_a_warning(self):
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
        version = self.run_installed("tarvo-cli", "--version").stdout.split()[1]
        for page in ("tarvo", "tarvo-cli", "tarvo-unit"):
            path = self.root / "share/man/man1" / (page + ".1.gz")
            done = subprocess.run(["man", "--warnings", "-l", str(path)], cwd=self.elsewhere,
                                  env=env, capture_output=True, text=True, timeout=60)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(done.stderr, "", page)
            self.assertIn("Tarvo %s" % version, done.stdout, page)
            for heading in ("NAME", "SYNOPSIS", "OPTIONS", "EXIT STATUS", "SEE ALSO"):
                self.assertIn("\n" + heading + "\n", done.stdout, page)


class Uninstall(unittest.TestCase):
    def test_uninstall_removes_every_installed_file(self):
        destdir = pathlib.Path(tempfile.mkdtemp(prefix="tarvo-uninstall-"))
        try:
            stage(destdir)
            # Something of another package's in a shared folder stays.
            other = destdir / PREFIX.lstrip("/") / "bin" / "other-program"
            other.write_text("#!/bin/sh\n")
            subprocess.run(["cmake", "-DMANIFEST=%s" % MANIFEST, "-P",
                            str(SOURCE / "cmake/uninstall.cmake")],
                           env=dict(os.environ, DESTDIR=str(destdir)), check=True,
                           stdout=subprocess.DEVNULL)
            left = sorted(str(p.relative_to(destdir)) for p in destdir.rglob("*") if not p.is_dir())
            self.assertEqual(left, [str(other.relative_to(destdir))])
            self.assertFalse((destdir / PREFIX.lstrip("/") / "share/tarvo").exists())
        finally:
            shutil.rmtree(destdir, ignore_errors=True)

    def test_uninstall_without_an_install_says_so(self):
        done = subprocess.run(["cmake", "-DMANIFEST=/nonexistent/install_manifest.txt", "-P",
                               str(SOURCE / "cmake/uninstall.cmake")], capture_output=True,
                              text=True)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("Nothing to uninstall", done.stderr)


if __name__ == "__main__":
    unittest.main()
