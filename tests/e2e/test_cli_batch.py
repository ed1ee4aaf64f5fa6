"""tarvo-cli batch against several tarvo-unit ports at once: the result of each radio, the
summary, the log, --resume, --dry-run, JSON, and the prompts on a terminal."""

import json
import os
import pty
import select
import signal
import subprocess
import sys
import time
import unittest

from harness import REPO
from clikit import CLI, FolderCase
from programmer import CHIP_SIZE, READ_BLOCK, Unit, block_header, frame, read_back_line_bytes

sys.path.insert(0, str(REPO / "tests" / "unit" / "fixtures"))
import make_fixtures  # noqa: E402

FIXTURE = bytes(make_fixtures.z273_image())
WAIT = 60.0


def unit_bytes_per_radio(image):
    """What the unit sends for one radio: type, blank check, block requests and the read-back."""
    sent = len(frame([0x86, 0x01])) + len(frame([0x82, 0xFF, 0xFF]))
    for address in range(0, CHIP_SIZE, READ_BLOCK):
        sent += len(frame(block_header(0x83, address, min(READ_BLOCK, CHIP_SIZE - address))))
    sent += len(frame(block_header(0x83, CHIP_SIZE, 0)))
    return sent + read_back_line_bytes(image) - len(frame(block_header(0x04, 0, CHIP_SIZE)))


def summary_rows(out):
    """The summary table as {radio: [port, result, crc, time]}."""
    lines = out.splitlines()
    head = lines[0]
    starts = [head.index(name) for name in ("Radio", "Port", "Result", "CRC-32", "Time")]
    rows = {}
    for line in lines[1:]:
        cells = [line[a:b].strip() for a, b in zip(starts, starts[1:] + [None])]
        rows[cells[0]] = cells[1:]
    return rows


def log_lines(path):
    """Each line of the log as (operation, {field: value})."""
    if not os.path.exists(path):
        return []
    lines = []
    with open(path) as f:
        for line in f.read().splitlines():
            parts = line.split("\t")
            lines.append((parts[1], dict(part.split("=", 1) for part in parts[2:])))
    return lines


class BatchFixture(FolderCase):
    prefix = "tarvo-cli-batch-"

    def setUp(self):
        super().setUp()
        os.mkdir(self.path("plans"))
        self.write("plans/fixture.dat", FIXTURE)
        self.write("plans/fixture.csv", self.cli({}, "export-csv", "plans/fixture.dat")[1].encode())
        # A plan that check passes: the fixture's first channels, nothing else.
        self.write("plans/plan.csv", "\n".join(self.read("plans/fixture.csv").decode().splitlines()[:3]).encode())
        done = self.cli({}, "import-csv", "--replace", "plans/fixture.dat", "plans/plan.csv", "-o", "plans/base.dat")
        self.assertEqual(done[0], 0, done[2])
        self.base = self.read("plans/base.dat")
        self.log = self.path("tarvo.log")

    def env(self, units, **more):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TARVO_TEST_SECOND_MS": "300",
               "TARVO_LOG": self.log}
        for number, unit in zip((1, 2), units):
            env["TARVO_COM%d" % number] = str(unit.link)
        env.update(more)
        return env

    def cli(self, env, *args):
        full = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
        full.update(env)
        done = subprocess.run([str(CLI), *args], cwd=self.dir, env=full, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def radios(self, rows, name="radios.csv"):
        self.write(name, ("Serial,Image,Port,Customer1\n" + "".join("%s\n" % ",".join(r) for r in rows)).encode())


class Batch(BatchFixture):
    def test_six_radios_over_three_ports_then_resume(self):
        self.radios([("1001", "plans/base.dat", "COM1", "AB"), ("1002", "plans/base.dat", "com1", ""),
                     ("1003", "plans/base.dat", "COM2", ""), ("1004", "plans/base.dat", "COM2", ""),
                     ("1005", "plans/base.dat", "", ""), ("1006", "plans/base.dat", "", "")])
        # Silent while it programs the second radio.
        silent_after = unit_bytes_per_radio(self.base) + 800
        with Unit("--no-pacing", "--autoload", "--fault", "stop-after=%d" % silent_after) as falls_silent, \
                Unit("--no-pacing", "--autoload", "--fault", "weak-bits=3") as weak, \
                Unit("--no-pacing", chip=FIXTURE) as used:
            code, out, err = self.cli(self.env([falls_silent, weak]), "batch", "--no-prompt",
                                      "--ports", str(used.link), "radios.csv")
            used_chip = used.chip()
        # The first radio that is not done sets the exit code: the one whose unit fell silent.
        self.assertEqual(code, 3, err)
        rows = summary_rows(out)
        self.assertEqual(list(rows), ["1001", "1002", "1003", "1004", "1005", "1006"], out)
        expected = {"1001": ("COM1", "ok"), "1002": ("COM1", "timeout"),
                    "1003": ("COM2", "verify failed at 0x0001"), "1004": ("COM2", "verify failed at 0x0001"),
                    "1005": (str(used.link), "not blank"), "1006": (str(used.link), "not blank")}
        for radio, (port, result) in expected.items():
            self.assertEqual(rows[radio][:2], [port, result], out)
        self.assertEqual(used_chip, FIXTURE, "a used chip is never written")
        self.assertIn("COM1: radio 1002: timeout", err)
        self.assertIn("%s: radio 1005: chip not blank" % used.link, err)

        log = log_lines(self.log)
        self.assertEqual(sorted(fields["serial"] for _, fields in log), list(expected), log)
        batch_ids = {fields["batch"] for _, fields in log}
        self.assertEqual(len(batch_ids), 1)
        self.assertTrue(batch_ids.pop().startswith(os.path.realpath(self.path("radios.csv")) + " "))
        crcs = set()
        for operation, fields in log:
            radio = fields["serial"]
            self.assertEqual(operation, "PROGRAM")
            self.assertEqual(fields["result"], expected[radio][1])
            self.assertEqual(fields["crc32"], rows[radio][2], "the summary's CRC is the stamped image's")
            self.assertEqual(fields["file"], os.path.realpath(self.path("plans/base.dat")))
            crcs.add(fields["crc32"])
        self.assertEqual(len(crcs), 6, "each radio's own heading")
        self.assertEqual([f["customer1"] for _, f in log if f["serial"] == "1001"], ["AB"])

        # Resumed on sound units: only the five radios not done run, on whichever port is free.
        with Unit("--no-pacing", "--autoload") as first, Unit("--no-pacing", "--autoload") as second, \
                Unit("--no-pacing", "--autoload") as third:
            code, out, err = self.cli(self.env([first, second]), "batch", "--no-prompt", "--resume",
                                      "--ports", str(third.link), "radios.csv")
        self.assertEqual(code, 0, err)
        rows = summary_rows(out)
        self.assertEqual(rows["1001"][:2], ["-", "ok (resumed)"])
        for radio in ("1002", "1003", "1004", "1005", "1006"):
            self.assertEqual(rows[radio][1], "ok", out)
        again = log_lines(self.log)[len(log):]
        self.assertEqual(sorted(f["serial"] for _, f in again), ["1002", "1003", "1004", "1005", "1006"])

    def test_resume_redoes_a_radio_whose_image_changed(self):
        self.radios([("1001", "plans/base.dat", "", ""), ("1002", "plans/base.dat", "", "")])
        with Unit("--no-pacing", "--autoload") as unit:
            self.assertEqual(self.cli(self.env([unit]), "batch", "--no-prompt", "radios.csv")[0], 0)
            self.radios([("1001", "plans/base.dat", "", "C"), ("1002", "plans/base.dat", "", "")])
            code, out, err = self.cli(self.env([unit]), "batch", "--no-prompt", "--resume", "radios.csv")
        self.assertEqual(code, 0, err)
        rows = summary_rows(out)
        self.assertEqual((rows["1001"][1], rows["1002"][1]), ("ok", "ok (resumed)"), out)

    def test_dry_run_checks_everything_and_writes_nothing(self):
        self.radios([("1001", "plans/base.dat", "", ""), ("1002", "plans/missing.dat", "", ""),
                     ("1003", "plans/fixture.dat", "", ""), ("1004", "plans/base.dat", "", ""),
                     ("100G", "plans/base.dat", "", ""), ("1005", "plans/nomodel.dat", "", "")])
        # A base without a model number: its stamped heading would never be read back.
        made = self.cli({}, "new", "-o", "plans/nomodel.dat", "--band", "2", "--modifier", "2")
        self.assertEqual(made[0], 0, made[2])
        with Unit("--no-pacing") as unit:
            code, out, err = self.cli(self.env([unit]), "batch", "--dry-run", "--json", "radios.csv")
            chip = unit.chip()
        self.assertEqual(code, 2, err)
        self.assertEqual(chip, b"\xff" * CHIP_SIZE)
        self.assertFalse(os.path.exists(self.log), "a dry run logs nothing")
        document = json.loads(out)
        self.assertEqual(document["schema"], 1)
        self.assertIs(document["dry_run"], True)
        self.assertEqual(document["exit_code"], 2)
        results = {r["radio"]: r for r in document["radios"]}
        self.assertEqual(results["1001"]["result"], "ready")
        self.assertIn("missing.dat", results["1002"]["result"])
        self.assertEqual(results["1002"]["exit_code"], 2)
        self.assertIsNone(results["1002"]["crc32"])
        self.assertRegex(results["1003"]["result"], r"^check: \d+ problems$")
        self.assertEqual(results["1003"]["exit_code"], 1)
        self.assertIn("is not a hexadecimal digit", results["100G"]["result"])
        self.assertIn("no model number", results["1005"]["result"])
        self.assertEqual(results["1005"]["exit_code"], 2)
        self.assertIn("radio 1003: scan A slot", err)

        # A port with no unit behind it fails the dry run, and every radio that would use it.
        self.radios([("1001", "plans/base.dat", "", "")])
        code, out, err = self.cli(self.env([], TARVO_COM1=self.path("nothing")), "batch", "--dry-run", "radios.csv")
        self.assertEqual(code, 3, err)
        self.assertIn("COM1", err)
        self.assertFalse(os.path.exists(self.log))

    def test_json_summary_of_a_run_over_two_ports(self):
        self.radios([(str(1000 + n), "plans/base.dat", "", "") for n in range(4)])
        with Unit("--no-pacing", "--autoload") as one, Unit("--no-pacing", "--autoload") as two:
            code, out, err = self.cli(self.env([one, two]), "batch", "--no-prompt", "--json", "--ports",
                                      "COM1, COM2", "radios.csv")
        self.assertEqual(code, 0, err)
        document = json.loads(out)
        self.assertEqual((document["schema"], document["exit_code"], document["dry_run"]), (1, 0, False))
        radios = document["radios"]
        self.assertEqual([r["radio"] for r in radios], ["1000", "1001", "1002", "1003"])
        self.assertEqual({r["port"] for r in radios}, {"COM1", "COM2"}, "both units took radios")
        for r in radios:
            self.assertEqual((r["result"], r["exit_code"], r["resumed"]), ("ok", 0, False))
            self.assertIsInstance(r["milliseconds"], int)
            self.assertRegex(r["crc32"], "^[0-9A-F]{8}$")
        logged = {f["serial"]: f["crc32"] for _, f in log_lines(self.log)}
        self.assertEqual(logged, {r["radio"]: r["crc32"] for r in radios})

    def test_refused_batches(self):
        cases = [
            # batch file, options, stderr text
            ("Serial,Image\n1001,plans/base.dat\n1001,plans/base.dat\n", [],
             "radios.csv:3: serial 1001 is given on line 2 already"),
            ("Serial,Picture\n1001,plans/base.dat\n", [], "unknown column \"Picture\""),
            ("Serial,Image\n,plans/base.dat\n", [], "radios.csv:2: no Serial"),
            ("Serial,Image\n1001,plans/base.dat\n", ["--ports", "COM1,com1"], "--ports names COM1 twice"),
            ("Serial,Image\n1001,plans/base.dat\n", ["--ports", "COM1,%s" % "dev-link"], "are the same device"),
        ]
        self.write("dev", b"")
        os.symlink(self.path("dev"), self.path("dev-link"))
        for text, options, message in cases:
            with self.subTest(message):
                self.write("radios.csv", text.encode())
                code, out, err = self.cli({"TARVO_COM1": self.path("dev"), "TARVO_LOG": self.log}, "batch",
                                          "--no-prompt", *options, "radios.csv")
                self.assertEqual((code, out), (2, ""), err)
                self.assertIn(message, err)
        self.assertFalse(os.path.exists(self.log))


class Terminal:
    """tarvo-cli batch with its standard input, output and error on a pseudo-terminal."""

    def __init__(self, cwd, env, *args):
        self.master, slave = pty.openpty()
        self.proc = subprocess.Popen([str(CLI), *args], cwd=cwd, env=env, stdin=slave, stdout=slave,
                                     stderr=slave, start_new_session=True)
        os.close(slave)
        self.seen = ""

    def wait_for(self, text):
        deadline = time.monotonic() + WAIT
        while text not in self.seen:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("no %r in %r" % (text, self.seen[-2000:]))
            if select.select([self.master], [], [], left)[0]:
                try:
                    self.seen += os.read(self.master, 4096).decode(errors="replace")
                except OSError:  # the program ended and closed the terminal
                    raise AssertionError("ended without %r: %r" % (text, self.seen[-2000:]))
        return self.seen

    def type(self, text):
        os.write(self.master, text.encode())

    def finish(self):
        # Until the terminal is drained: the last lines may still wait there once the program ended.
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            ended = self.proc.poll() is not None
            if not select.select([self.master], [], [], 0 if ended else 0.1)[0]:
                if ended:
                    break
                continue
            try:
                data = os.read(self.master, 4096)
            except OSError:  # every end of the terminal closed
                break
            if not data:
                break
            self.seen += data.decode(errors="replace")
        code = self.proc.wait(timeout=WAIT)
        os.close(self.master)
        return code


class Prompts(BatchFixture):
    def prompt(self, radio, port):
        return "Insert the chip for radio %s on %s, then press Enter (s skips, q stops)" % (radio, port)

    def test_enter_skip_and_stop(self):
        self.radios([("1001", "plans/base.dat", "", ""), ("1002", "plans/base.dat", "", ""),
                     ("1003", "plans/base.dat", "", "")])
        with Unit("--no-pacing", "--autoload") as unit:
            t = Terminal(self.dir, self.env([unit]), "batch", "radios.csv")
            t.wait_for(self.prompt("1001", "COM1"))
            t.type("\n")
            t.wait_for(self.prompt("1002", "COM1"))
            self.assertIn("COM1: radio 1001: ok", t.seen)
            self.assertRegex(t.seen, r"COM1: \d+ bytes programmed of 2048")
            t.type("s\n")
            t.wait_for(self.prompt("1003", "COM1"))
            t.type("q\n")
            code = t.finish()
        self.assertEqual(code, 1, t.seen)
        self.assertRegex(t.seen, r"1001\s+COM1\s+ok\s")
        self.assertRegex(t.seen, r"1002\s+-\s+skipped\s")
        self.assertRegex(t.seen, r"1003\s+-\s+not started\s")
        self.assertEqual([f["serial"] for _, f in log_lines(self.log)], ["1001"])

    def test_a_stop_signal_interrupts_every_port(self):
        self.radios([("1001", "plans/base.dat", "COM1", ""), ("1002", "plans/base.dat", "COM2", ""),
                     ("1003", "plans/base.dat", "COM1", "")])
        with Unit("--autoload") as one, Unit("--autoload") as two:
            t = Terminal(self.dir, self.env([one, two]), "batch", "--no-prompt", "radios.csv")
            t.wait_for("COM1: 1")
            t.wait_for("bytes programmed of 2048   COM2: ")
            os.killpg(t.proc.pid, signal.SIGINT)
            code = t.finish()
        self.assertEqual(code, 128 + signal.SIGINT, t.seen)
        self.assertRegex(t.seen, r"1001\s+COM1\s+interrupted\s")
        self.assertRegex(t.seen, r"1002\s+COM2\s+interrupted\s")
        self.assertRegex(t.seen, r"1003\s+-\s+not started\s")
        self.assertEqual(sorted((f["serial"], f["result"]) for _, f in log_lines(self.log)),
                         [("1001", "interrupted"), ("1002", "interrupted")])


if __name__ == "__main__":
    unittest.main()
