"""tarvo-cli's programmer operations against tarvo-unit, as a script runs them: exit code,
standard output and standard error per case, the chip, the files and the log afterwards."""

import os
import subprocess
import sys
import unittest
import zlib

from harness import REPO, Tarvo
from clikit import CLI, FolderCase
from programmer import Unit

sys.path.insert(0, str(REPO / "tests" / "unit" / "fixtures"))
import make_fixtures  # noqa: E402

BLANK = bytes([0xFF]) * 2048
IMAGE = bytes(make_fixtures.z273_image())
OTHER = bytes(make_fixtures.rt85_image())


class CliProgrammer(FolderCase):
    prefix = "tarvo-cli-ops-"

    def setUp(self):
        super().setUp()
        for name, data in {"image.dat": IMAGE, "other.dat": OTHER, "short.dat": IMAGE[:2047]}.items():
            self.write(name, data)

    def run_cli(self, env, *args):
        full = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TARVO_TEST_SECOND_MS": "300"}
        full.update(env)
        done = subprocess.run([str(CLI), *args], cwd=self.dir, env=full, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def expect(self, got, code, out, *err):
        got_code, got_out, got_err = got
        self.assertEqual(got_code, code, got_err)
        if out is not None:
            self.assertEqual(got_out, out)
        for text in err:
            self.assertIn(text, got_err)
        if not err:
            self.assertEqual(got_err, "")

    def against_unit(self, args, *unit_options, chip=None):
        """Runs one command against a fresh unit; the result and the chip afterwards."""
        with Unit("--no-pacing", *unit_options, chip=chip) as unit:
            got = self.run_cli(unit.env(), *args)
            return got, unit.chip()

    def test_operations(self):
        cases = [
            # args, unit options, chip, exit code, stdout, stderr texts, chip afterwards
            (["version"], [], None, 0, "Tarvo V1.2\n", [], BLANK),
            (["blank"], [], None, 0, "", ["tarvo-cli: Blank Check PASS\n"], BLANK),
            (["blank"], [], IMAGE, 4, "", ["tarvo-cli: Blank Check FAIL Addr 0000 hex"], IMAGE),
            (["blank"], ["--fault", "refuse-type"], None, 3, "", ["Unable to Set EPROM Type"], BLANK),
            (["blank"], ["--fault", "error-reply"], None, 3, "", ["Error at"], BLANK),
            # The fixture has scan-list entries the check refuses: --force programs it as it is.
            (["program", "--force", "image.dat"], [], None, 0, "",
             ["tarvo-cli: Programming Complete!\ntarvo-cli: Verify OK: 2048 bytes\n"], IMAGE),
            (["program", "--force", "--no-verify", "image.dat"], [], None, 0, "",
             ["tarvo-cli: Programming Complete!\n"], IMAGE),
            (["program", "--force", "image.dat"], ["--fault", "write-lie"], None, 1, "", ["Verify FAILED at 0x0000"],
             BLANK),
            (["program", "--force", "image.dat"], [], OTHER, 4, "", ["tarvo-cli: chip not blank\n"], OTHER),
            (["program", "--force", "--no-blank-check", "image.dat"], [], OTHER, 3, "", ["tarvo-cli: Error at"], None),
            (["program", "short.dat"], [], None, 2, "", ["short.dat: 2047 bytes; an image has 2048"], BLANK),
            (["program", "missing.dat"], [], None, 2, "", ["missing.dat: No such file or directory"], BLANK),
            (["verify", "image.dat"], [], IMAGE, 0, "", ["tarvo-cli: Verify OK: 2048 bytes\n"], IMAGE),
            (["verify", "image.dat"], [], OTHER, 1, "", ["tarvo-cli: Verify FAILED at 0x"], OTHER),
            (["verify", "-q", "image.dat"], [], IMAGE, 0, "", [], IMAGE),
            (["verify", "-q", "image.dat"], [], OTHER, 1, "", ["Verify FAILED"], OTHER),
        ]
        for args, options, chip, code, out, err, after in cases:
            with self.subTest(args=args, options=options):
                got, chip_after = self.against_unit(args, *options, chip=chip)
                self.expect(got, code, out, *err)
                if after is not None:
                    self.assertEqual(chip_after, after)

    def test_verify_of_another_chip_gives_no_advice(self):
        # Bits both ways differ: the file is no chip's programming gone wrong.
        got, _ = self.against_unit(["verify", "image.dat"], chip=OTHER)
        self.expect(got, 1, "", "tarvo-cli: Verify FAILED at 0x", "bytes differ")
        for hint in ("erase it first", "the chip may be weak"):
            self.assertNotIn(hint, got[2])

    def test_weak_chip_fails_the_verify_unless_it_is_left_out(self):
        got, _ = self.against_unit(["program", "--force", "image.dat"], "--fault", "weak-bits=3")
        self.expect(got, 1, "", "tarvo-cli: Verify FAILED at 0x", "3 bytes differ",
                    "not programmed: the chip may be weak")
        got, _ = self.against_unit(["program", "--force", "--no-verify", "image.dat"], "--fault", "weak-bits=3")
        self.expect(got, 0, "", "Programming Complete!")
        self.assertNotIn("Verify", got[2])

    def test_read_writes_the_whole_chip_or_nothing(self):
        got, _ = self.against_unit(["read", "-o", "read.dat"], chip=IMAGE)
        self.expect(got, 0, "", "tarvo-cli: EPROM Read: 2048 bytes into read.dat\n")
        self.assertEqual(self.read("read.dat"), IMAGE)
        # An existing file is replaced: the command named it.
        got, _ = self.against_unit(["read", "-q", "-o", "other.dat"], chip=IMAGE)
        self.expect(got, 0, "")
        self.assertEqual(self.read("other.dat"), IMAGE)
        self.write("kept.dat", OTHER)
        for name in ("lost.dat", "kept.dat"):
            got, _ = self.against_unit(["read", "-o", name], "--fault", "corrupt-read=100", chip=IMAGE)
            self.expect(got, 3, "", "tarvo-cli: Problem Reading EPROM")
        self.assertFalse(os.path.exists(self.path("lost.dat")))
        self.assertEqual(self.read("kept.dat"), OTHER)
        self.assertEqual(sorted(os.listdir(self.dir)), ["image.dat", "kept.dat", "other.dat", "read.dat",
                                                        "short.dat", "tarvo.log"])
        got, _ = self.against_unit(["read", "-o", "no-such-folder/x.dat"], chip=IMAGE)
        self.expect(got, 2, "", "Problem opening file")
        got, _ = self.against_unit(["read", "--type", "rt85", "-o", "rt85.dat"], chip=OTHER)
        self.expect(got, 0, "", "into rt85.dat")
        self.assertEqual(self.read("rt85.dat"), OTHER)
        self.assertIn("\tREAD\tfile=%s\ttype=RT 85\t" % os.path.realpath(self.path("rt85.dat")),
                      self.read("tarvo.log").decode())
        # A blank chip holds no RT 85 image: nothing is written.
        got, _ = self.against_unit(["read", "--type", "rt85", "-o", "blank.dat"])
        self.expect(got, 2, "", "tarvo-cli: Problem reading file")
        self.assertFalse(os.path.exists(self.path("blank.dat")))

    def test_ports(self):
        with Unit("--no-pacing") as unit:
            link = str(unit.link)
            self.expect(self.run_cli({}, "version", "--port", link), 0, "Tarvo V1.2\n")
            self.expect(self.run_cli({"TARVO_COM2": link}, "version", "--port", "com2"), 0, "Tarvo V1.2\n")
            # Without --port, the port tarvo.opt holds, as the screen program reads it.
            self.write("tarvo.opt", bytes([2]))
            self.expect(self.run_cli({"TARVO_COM2": link, "TARVO_COM1": self.path("none")}, "version"), 0,
                        "Tarvo V1.2\n")
            # Any other content names no port: COM1.
            for content in (b"\x00", b"\x07", b"\xff", b"1", b"COM1", b""):
                with self.subTest(tarvo_opt=content):
                    self.write("tarvo.opt", content)
                    self.expect(self.run_cli({"TARVO_COM1": link, "TARVO_COM2": self.path("none")}, "version"),
                                0, "Tarvo V1.2\n")
        self.expect(self.run_cli({}, "version", "--port", self.path("none")), 3, "",
                    "tarvo-cli: timeout after 5.0 s\ntarvo-cli: Communications Unavailable\n")

    def test_log_and_trace_as_the_screen_program_writes_them(self):
        trace = self.path("link.trace")
        with Unit("--no-pacing") as unit:
            self.expect(self.run_cli(unit.env(TARVO_TRACE=trace), "program", "-q", "--force", "image.dat"), 0, "")
            self.expect(self.run_cli(unit.env(TARVO_LOG=self.path("elsewhere.log")), "blank"), 4, "", "FAIL")
            self.expect(self.run_cli(unit.env(TARVO_LOG=""), "version"), 0, "Tarvo V1.2\n")
        crc = "%08X" % image_crc(IMAGE)
        log = self.read("tarvo.log").decode().splitlines()
        self.assertEqual(len(log), 1)
        self.assertTrue(log[0].endswith("\tPROGRAM\tfile=%s\ttype=Z-273\tcrc32=%s\tserial=123456\t"
                                        "customer1=7A\tcustomer2=42\tport=COM1:%s\tresult=verify ok"
                                        % (os.path.realpath(self.path("image.dat")), crc, unit.link)), log[0])
        self.assertIn("\tBLANK\ttype=Z-273\tserial=-\tport=COM1:%s\tresult=Blank Check FAIL Addr 0000 hex"
                      % unit.link, self.read("elsewhere.log").decode())
        lines = self.read("link.trace").decode().splitlines()
        self.assertTrue(lines[0].startswith("# Tarvo link trace ") and lines[0].endswith(" COM1 " + str(unit.link)))
        comments = [line.split("# ", 1)[1] for line in lines[1:]]
        # The chip is checked blank before the first block goes out.
        self.assertEqual(comments[:5], ["set type Z-273", "reply 0x86 ok: type set", "blank check",
                                        "reply 0x82 blank", "program 0x0000 2048 bytes"])
        self.assertIn("reply 0x83 programming complete", comments)
        self.assertEqual(comments[-1], "reply 0x84 read complete")
        self.assertEqual(sum(c.startswith("read block") for c in comments), 147)
        # The log cannot be written: the operation still runs, and says so once.
        with Unit("--no-pacing") as unit:
            self.expect(self.run_cli(unit.env(TARVO_LOG=self.dir), "version"), 0, "Tarvo V1.2\n",
                        "tarvo-cli: Problem writing log: 1 line lost\n")

    def test_progress_on_a_terminal(self):
        with Unit(chip=IMAGE) as unit:  # paced: the read takes seconds
            t = Tarvo(env=unit.env(), start=False)
            try:
                t.program = CLI
                t.args = ["read", "-o", "read.dat"]
                t.start()
                t.wait_for("READ In Progress: ")
                t.wait_until(lambda s: "bytes read of 2048" in s and "READ In Progress: 0 bytes" not in s,
                             "the bytes read counting up")
                self.assertEqual(t.wait_exit(), 0)
                self.assertEqual(t.read("read.dat"), IMAGE)
            finally:
                t.close()

    def test_usage(self):
        for args, err in ((["read"], "read needs -o FILE"), (["program"], "program takes FILE"),
                          (["verify", "a.dat", "b.dat"], "verify takes FILE"),
                          (["version", "--port"], "option --port needs a value"),
                          (["blank", "--no-verify"], "unknown option --no-verify")):
            with self.subTest(args=args):
                self.expect(self.run_cli({}, *args), 2, "", err)
        _, overview, _ = self.run_cli({}, "--help")
        for command in ("version", "blank", "read", "program", "verify"):
            self.assertIn("\n  " + command + " ", overview)
        self.assertIn("4 the chip is not blank", overview)
        _, help_text, _ = self.run_cli({}, "program", "--help")
        self.assertIn("--no-verify", help_text)
        self.assertIn("--port P", help_text)


def image_crc(data):
    return zlib.crc32(data) & 0xFFFFFFFF


if __name__ == "__main__":
    unittest.main()
