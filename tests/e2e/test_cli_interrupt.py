"""tarvo-cli stopped by a signal in the middle of an exchange with a paced tarvo-unit: the port's
line settings as they were before, the exit code 128+N, one line on standard error, the log and
the trace saying so, and no file left by a read."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time
import unittest

from harness import BUILD, REPO
from programmer import Unit

sys.path.insert(0, str(REPO / "tests" / "unit" / "fixtures"))
import make_fixtures  # noqa: E402

CLI = BUILD / "tarvo-cli"
IMAGE = bytes(make_fixtures.z273_image())
TRACE_WAIT = 20.0
BLOCKS_BEFORE_SIGNAL = 5


def line_settings(device):
    fd = os.open(device, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
    try:
        return termios.tcgetattr(fd)
    finally:
        os.close(fd)


def set_distinct_settings(device):
    """Settings no serial driver would choose, so a port left as the program set it shows."""
    fd = os.open(device, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
    try:
        iflag, oflag, cflag, lflag, _, _, cc = termios.tcgetattr(fd)
        cflag = (cflag | termios.HUPCL) & ~termios.CLOCAL
        lflag |= termios.ICANON | termios.ECHO
        termios.tcsetattr(fd, termios.TCSANOW,
                          [iflag, oflag, cflag, lflag, termios.B2400, termios.B2400, cc])
    finally:
        os.close(fd)


class CliInterrupt(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tarvo-cli-int-")
        self.addCleanup(shutil.rmtree, self.dir)
        with open(self.path("image.dat"), "wb") as f:
            f.write(IMAGE)

    def path(self, name):
        return os.path.join(self.dir, name)

    def text(self, name):
        with open(self.path(name), encoding="utf-8") as f:
            return f.read()

    def wait_for_blocks(self, proc, marker):
        """Waits until the trace shows the exchange well under way."""
        deadline = time.monotonic() + TRACE_WAIT
        while time.monotonic() < deadline:
            if proc.poll() is not None:
                self.fail("tarvo-cli ended before the signal: %s" % proc.stderr.read().decode())
            if os.path.exists(self.path("link.trace")) and \
                    self.text("link.trace").count(marker) >= BLOCKS_BEFORE_SIGNAL:
                return
            time.sleep(0.01)
        self.fail("no %r in the trace" % marker)

    def interrupt(self, args, marker, stop, chip):
        """Runs args against a paced unit and sends stop once blocks move; the outcome."""
        with Unit(chip=chip) as unit:
            set_distinct_settings(str(unit.link))
            before = line_settings(str(unit.link))
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TARVO_TRACE": self.path("link.trace")}
            env.update(unit.env())
            proc = subprocess.Popen([str(CLI), *args], cwd=self.dir, env=env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            try:
                self.wait_for_blocks(proc, marker)
                proc.send_signal(stop)
                out, err = proc.communicate(timeout=20)
            finally:
                if proc.poll() is None:
                    proc.kill()
                    proc.communicate()
            after = line_settings(str(unit.link))
        return proc.returncode, out.decode(), err.decode(), before, after

    def test_each_stop_signal_during_read_program_and_verify(self):
        cases = [
            # args, trace marker of a moving block, log operation
            (["read", "-o", "read.dat"], "# read block", "READ"),
            (["program", "--force", "--no-blank-check", "image.dat"], "# data block", "PROGRAM"),
            (["verify", "image.dat"], "# read block", "VERIFY"),
        ]
        for args, marker, operation in cases:
            for stop in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
                with self.subTest(args=args, signal=stop.name):
                    for name in ("link.trace", "tarvo.log"):
                        if os.path.exists(self.path(name)):
                            os.remove(self.path(name))
                    code, out, err, before, after = self.interrupt(args, marker, stop, IMAGE)
                    self.assertEqual(code, 128 + stop, err)
                    self.assertEqual((out, err), ("", "tarvo-cli: interrupted\n"))
                    self.assertEqual(after, before, "the port's line settings were not put back")
                    log = self.text("tarvo.log").splitlines()
                    self.assertEqual(len(log), 1, log)
                    self.assertIn("\t%s\t" % operation, log[0])
                    self.assertTrue(log[0].endswith("\tresult=interrupted"), log[0])
                    comments = [line.split("# ", 1)[1] for line in self.text("link.trace").splitlines()[1:]
                                if "# " in line]
                    self.assertIn("cancelled", comments)
                    self.assertFalse(any(c.endswith(("read complete", "programming complete")) for c in comments),
                                     "the exchange ended before the signal")
                    self.assertEqual(sorted(os.listdir(self.dir)), ["image.dat", "link.trace", "tarvo.log"],
                                     "a read leaves no file")


if __name__ == "__main__":
    unittest.main()
