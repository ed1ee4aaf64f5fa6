"""One port, one program; a read right after a cancelled one; a log and a trace on a FIFO whose
reader has stopped reading. Against tarvo-unit, from the screen and from tarvo-cli."""

import errno
import fcntl
import os
import pathlib
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from eprom_kit import PROGRAM_TITLE, READ_TITLE, TIME_OUT_WAIT, EpromCase, patterned
from harness import BUILD, z273_image
from programmer import SUFFIX, choose_file, eprom_menu, expect_box

CLI = BUILD / "tarvo-cli"
HELD_WAIT = 10  # bound on waiting for a program to hold the port, never a measured time
IN_USE = "is in use by another program"
READING = re.compile(r"[1-9]\d* bytes read of 2048")


def port_held(device):
    """Whether some program holds the device: its lock is taken, or its exclusive mode refuses us."""
    try:
        fd = os.open(device, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
    except OSError as e:
        return e.errno == errno.EBUSY
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        return False
    except BlockingIOError:
        return True
    finally:
        os.close(fd)


def stalled_fifo(path):
    """A FIFO held open for reading and never read, its pipe already full; the reader's end."""
    os.mkfifo(path)
    reader = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    filler = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
    try:
        while True:
            os.write(filler, b"x" * 4096)
    except BlockingIOError:
        pass
    os.close(filler)
    return reader


class LinkCase(EpromCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tarvo-sharing-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def cli_env(self, unit, **more):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
        env.update(unit.env(**more))
        return env

    def start_cli(self, unit, *args, **env):
        proc = subprocess.Popen([str(CLI), *args], cwd=self.dir, env=self.cli_env(unit, **env),
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.addCleanup(self.reap, proc)
        return proc

    @staticmethod
    def reap(proc):
        if proc.poll() is None:
            proc.kill()
        proc.communicate()

    def run_cli(self, unit, *args, **env):
        done = subprocess.run([str(CLI), *args], cwd=self.dir, env=self.cli_env(unit, **env),
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=60)
        return done.returncode, done.stderr.decode()

    def wait_held(self, unit, proc=None):
        deadline = time.monotonic() + HELD_WAIT
        while not port_held(str(unit.link)):
            if proc is not None and proc.poll() is not None:
                self.fail("the first program ended before it held the port: %r" % (proc.communicate(),))
            if time.monotonic() > deadline:
                self.fail("nobody took the port")
            time.sleep(0.02)

    def wait_for_file_text(self, name, text, proc):
        deadline = time.monotonic() + HELD_WAIT
        trace = pathlib.Path(self.path(name))
        while not (trace.exists() and text in trace.read_text()):
            if proc.poll() is not None or time.monotonic() > deadline:
                self.fail("%s never showed %r" % (name, text))
            time.sleep(0.02)

    def log_results(self, folder=None):
        with open(os.path.join(folder or self.dir, "tarvo.log")) as f:
            return [line.rstrip("\n").split("\t")[-1] for line in f]

    def stalled(self, name):
        reader = stalled_fifo(self.path(name))
        self.addCleanup(os.close, reader)
        return self.path(name)


class OneProgramPerPort(LinkCase):
    def test_a_second_command_line_is_told_at_once(self):
        chip = patterned(z273_image(), 41)
        unit = self.unit(chip=chip)  # paced: the first read takes seconds
        first = self.start_cli(unit, "read", "-q", "-o", "first.dat")
        self.wait_held(unit, first)
        for port_args, name in (([], "COM1"), (["--port", str(unit.link)], "device")):
            with self.subTest(port=name):
                code, err = self.run_cli(unit, "read", "-o", "second.dat", *port_args)
                self.assertEqual(code, 3, err)
                self.assertEqual(err, "tarvo-cli: %s (%s) %s\n" % (name, unit.link, IN_USE))
                self.assertIsNone(first.poll(), "told while the first still reads")
                self.assertFalse(os.path.exists(self.path("second.dat")))
        out, err = first.communicate(timeout=60)
        self.assertEqual(first.returncode, 0, err)
        with open(self.path("first.dat"), "rb") as f:
            self.assertEqual(f.read(), chip, "the first read was not disturbed")
        self.assertEqual(sorted(self.log_results()),
                         sorted(["result=COM1 (%s) %s" % (unit.link, IN_USE),
                                 "result=device (%s) %s" % (unit.link, IN_USE), "result=ok"]))

    def test_the_screen_and_the_command_line_never_share_the_port(self):
        chip = patterned(z273_image(), 42)
        unit = self.unit(chip=chip)
        t = self.start(unit)
        eprom_menu(t, "r")
        choose_file(t, READ_TITLE, "read.dat")
        t.wait_until(lambda s: READING.search(s), "the read to run")
        code, err = self.run_cli(unit, "version")
        self.assertEqual(code, 3, err)
        self.assertEqual(err, "tarvo-cli: COM1 (%s) %s\n" % (unit.link, IN_USE))
        t.wait_gone("Communications", timeout=TIME_OUT_WAIT)
        expect_box(t, "EPROM Read: 2048 bytes into")
        self.assertEqual(t.read("read.dat"), chip)

        # The command line first: the screen's operation becomes a box, no exchange begins.
        first = self.start_cli(unit, "read", "-q", "-o", "first.dat")
        self.wait_held(unit, first)
        eprom_menu(t, "i")
        screen = expect_box(t, IN_USE, str(unit.link))
        self.assertIn("COM1 (", screen)
        self.assertNotIn("Communications", screen)
        self.assertIn("\tVERSION\ttype=Z-273\tserial=-\tport=COM1:%s\tresult=COM1 (%s) %s"
                      % (unit.link, unit.link, IN_USE),
                      t.path("tarvo.log").read_text())
        first.communicate(timeout=60)
        self.assertEqual(first.returncode, 0)


class ReadAgainAtOnce(LinkCase):
    """The unit still sends the blocks of a read that was given up; the next read must not take
    them for its answers."""

    def test_on_the_screen(self):
        chip = patterned(z273_image(), 43)
        t = self.start(self.unit(chip=chip))
        eprom_menu(t, "r")
        choose_file(t, READ_TITLE, "read.dat")
        t.wait_until(lambda s: READING.search(s), "the read to run")
        t.press("Escape")
        expect_box(t, "Problem Reading EPROM")
        eprom_menu(t, "r")
        choose_file(t, READ_TITLE, "again.dat")
        t.wait_gone("Communications", timeout=2 * TIME_OUT_WAIT)
        expect_box(t, "EPROM Read: 2048 bytes into")
        self.assertEqual(t.read("again.dat"), chip)
        results = [line.split("\t")[-1] for line in t.path("tarvo.log").read_text().splitlines()]
        self.assertEqual(results, ["result=cancelled", "result=ok"])

    def test_on_the_command_line(self):
        chip = patterned(z273_image(), 44)
        unit = self.unit(chip=chip)
        first = self.start_cli(unit, "read", "-q", "-o", "first.dat", TARVO_TRACE=self.path("first.trace"))
        self.wait_for_file_text("first.trace", "read block", first)
        first.send_signal(signal.SIGINT)
        first.communicate(timeout=30)
        self.assertNotEqual(first.returncode, 0)
        code, err = self.run_cli(unit, "read", "-o", "again.dat")
        self.assertEqual(code, 0, err)
        with open(self.path("again.dat"), "rb") as f:
            self.assertEqual(f.read(), chip)
        self.assertEqual(self.log_results()[-1], "result=ok")


class StalledLogAndTrace(LinkCase):
    """TARVO_TRACE and TARVO_LOG on FIFOs whose reader stopped reading: every operation still
    runs to its end, and the lines that could not go out are counted once."""

    def stalled_env(self):
        return {"TARVO_TRACE": self.stalled("trace.fifo"), "TARVO_LOG": self.stalled("log.fifo")}

    def test_the_command_line_reads_and_programs(self):
        chip = patterned(z273_image(), 45)
        env = self.stalled_env()
        code, err = self.run_cli(self.unit("--no-pacing", chip=chip), "read", "-o", "read.dat", **env)
        self.assertEqual(code, 0, err)
        self.assertRegex(err, r"tarvo-cli: Problem writing trace: \d+ lines lost\n")
        self.assertIn("tarvo-cli: Problem writing log: 1 line lost\n", err)
        with open(self.path("read.dat"), "rb") as f:
            self.assertEqual(f.read(), chip)
        blank = self.unit("--no-pacing")
        code, err = self.run_cli(blank, "program", "-q", "read.dat", **env)
        self.assertEqual(code, 0, err)
        self.assertEqual(blank.chip(), chip)

    def test_the_command_line_stops_on_sigterm(self):
        unit = self.unit(chip=patterned(z273_image(), 46))
        proc = self.start_cli(unit, "read", "-q", "-o", "read.dat", **self.stalled_env())
        self.wait_held(unit, proc)
        proc.send_signal(signal.SIGTERM)
        proc.communicate(timeout=30)
        self.assertIn(proc.returncode, (-signal.SIGTERM, 128 + signal.SIGTERM))
        self.assertFalse(os.path.exists(self.path("read.dat")))

    def test_the_screen_reads_programs_and_still_hears_esc_and_sigterm(self):
        chip = patterned(z273_image(), 47)
        env = self.stalled_env()
        t = self.start(self.unit("--no-pacing", chip=chip), env=env)
        eprom_menu(t, "r")
        choose_file(t, READ_TITLE, "read.dat")
        expect_box(t, "Problem writing trace: ", " lines lost", timeout=TIME_OUT_WAIT)
        expect_box(t, "EPROM Read: 2048 bytes into")
        expect_box(t, "Problem writing log: 1 line lost")
        self.assertEqual(t.read("read.dat"), chip)

        blank = self.unit("--no-pacing")
        t = self.start(blank, env=env, **{"image.dat": chip})
        eprom_menu(t, "p")
        choose_file(t, PROGRAM_TITLE, "image.dat")
        expect_box(t, "Problem writing trace: ", " lines lost", timeout=TIME_OUT_WAIT)
        expect_box(t, "Programming Complete!", "Verify OK", SUFFIX)
        expect_box(t, "Problem writing log: 1 line lost")
        self.assertEqual(blank.chip(), chip)

        t = self.start(self.unit(chip=chip), env=env)  # paced, so there is time to stop it
        eprom_menu(t, "r")
        choose_file(t, READ_TITLE, "read.dat")
        t.wait_until(lambda s: READING.search(s), "the read to run")
        t.press("Escape")
        expect_box(t, "Problem writing trace: ")
        expect_box(t, "Problem Reading EPROM")
        expect_box(t, "Problem writing log: 1 line lost")
        eprom_menu(t, "r")
        choose_file(t, READ_TITLE, "read.dat")
        t.wait_until(lambda s: READING.search(s), "the read to run", timeout=TIME_OUT_WAIT)
        os.kill(t.pid(), signal.SIGTERM)
        self.assertEqual(t.wait_exit(), 128 + signal.SIGTERM)
        self.assertFalse(t.path("read.dat").exists())


if __name__ == "__main__":
    unittest.main()
