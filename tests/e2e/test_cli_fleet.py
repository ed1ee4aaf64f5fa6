"""tarvo-cli for a fleet: base images with new, a radio's heading with set and with program, and
the checks program makes before it writes a chip; against tarvo-unit where a chip is involved."""

import os
import subprocess
import sys
import unittest
import zlib

from harness import REPO
from clikit import FolderCase
from programmer import Unit
from test_cli_programmer import CLI
from test_options import Session, wait_for_new_file

sys.path.insert(0, str(REPO / "tests" / "unit" / "fixtures"))
import make_fixtures  # noqa: E402

BLANK = bytes([0xFF]) * 2048
REFUSED = bytes(make_fixtures.z273_image())  # its scan lists name channels it does not program
RT85 = bytes(make_fixtures.rt85_image())
PLAN = "Location,Frequency,Duplex,Offset\n0,147.0125,,0\n5,160.5,+,0.6\n"
HEADING = slice(0x5F0, 0x600)

# The rows each type has: band, modifier letter, modifier number.
Z273_ROWS = [(b, "NABCDE"[m], m) for b in range(4) for m in range(6)] + [(4, "N", 0), (4, "A", 1)]
RT85_ROWS = ([(1, "NABCD"[m], m) for m in range(5)] + [(2, "N", 0), (2, "A", 1), (2, "D", 4), (2, "E", 5)] +
             [(3, "N", 0), (3, "A", 1), (3, "D", 4), (3, "E", 5)])


def heading_bytes(offset, nibbles, text):
    """A heading field as the image holds it: the digits right-aligned, leading nibbles 0."""
    digits = "0" * (nibbles - len(text)) + text.upper()
    return offset, bytes.fromhex(digits)


class FleetCase(FolderCase):
    prefix = "tarvo-cli-fleet-"

    def cli(self, *args, env=None):
        full = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TARVO_TEST_SECOND_MS": "300"}
        full.update(env or {})
        done = subprocess.run([str(CLI), *args], cwd=self.dir, env=full, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def ok(self, *args, env=None):
        code, out, err = self.cli(*args, env=env)
        self.assertEqual(code, 0, err)
        return out, err

    def base(self, name="base.dat"):
        """A plan of two channels on band 2, modifier B, made and filled by the command line."""
        self.ok("new", "-q", "-o", "empty.dat", "--band", "2", "--modifier", "B")
        self.write("plan.csv", PLAN)
        self.ok("import-csv", "-q", "empty.dat", "plan.csv", "-o", name)
        return self.read(name)


class New(FleetCase):
    def test_every_row_by_number_and_by_letter(self):
        for radio, rows in (("z273", Z273_ROWS), ("rt85", RT85_ROWS)):
            for band, letter, number in rows:
                with self.subTest(radio=radio, band=band, modifier=letter):
                    _, err = self.ok("new", "--type", radio, "-o", "a.dat", "--band", str(band), "--modifier", letter)
                    self.assertEqual(err, "tarvo-cli: a.dat written\n")
                    self.ok("new", "-q", "--type", radio, "-o", "b.dat", "--band", str(band),
                            "--modifier", str(number))
                    self.ok("new", "-q", "--type", radio, "-o", "c.dat", "--band", str(band),
                            "--modifier", letter.lower())
                    self.assertEqual(self.read("a.dat"), self.read("b.dat"))
                    self.assertEqual(self.read("a.dat"), self.read("c.dat"))
                    info, _ = self.ok("info", "--type", radio, "a.dat")
                    self.assertIn("\nband: %d " % band, info)
                    self.assertIn("\nmodifier: %d " % number, info)
                    self.assertIn("\nchannels: 0\n", info)
                    self.assertIn("\nheading: %s\n" % ("none" if radio == "z273" else "not stored on the RT 85"),
                                  info)

    def test_a_row_the_type_lacks_is_refused_with_the_rows_it_has(self):
        cases = [
            # type, band, modifier, a line of the message, a row listed
            ("z273", "5", "A", "the Z-273 has no band 5, modifier A; its rows are:",
             "band 4, modifier A (1): 806-866 MHz, 12.5 kHz"),
            ("z273", "4", "B", "the Z-273 has no band 4, modifier B;", "band 0, modifier N (0): 25-55 MHz, 5 kHz"),
            ("z273", "2", "6", "the Z-273 has no band 2, modifier 6;", "band 2, modifier E (5): 136-174 MHz, 2.5 kHz"),
            ("rt85", "0", "N", "the RT 85 has no band 0, modifier N;", "band 1, modifier D (4): 66-88 MHz, 2.5 kHz"),
            ("rt85", "2", "B", "the RT 85 has no band 2, modifier B;", "band 2, modifier F (6): 136-174 MHz, 2.5 kHz"),
            ("rt85", "x", "A", "the RT 85 has no band x, modifier A;", "band 3, modifier E (5): 403-520 MHz, 15 kHz"),
        ]
        for radio, band, modifier, message, row in cases:
            with self.subTest(radio=radio, band=band, modifier=modifier):
                code, out, err = self.cli("new", "--type", radio, "-o", "a.dat", "--band", band, "--modifier", modifier)
                self.assertEqual((code, out), (2, ""), err)
                self.assertIn("tarvo-cli: " + message, err)
                self.assertIn("tarvo-cli:   " + row + "\n", err)
                self.assertFalse(os.path.exists(self.path("a.dat")))
        # The RT 85's band 2, modifier F has no band code of its own: its image would open as another row.
        code, _, err = self.cli("new", "--type", "rt85", "-o", "a.dat", "--band", "2", "--modifier", "F")
        self.assertEqual(code, 2, err)
        self.assertIn("is not read back as that row; a.dat not written", err)
        self.assertFalse(os.path.exists(self.path("a.dat")))
        for args, message in ((["-o", "a.dat", "--band", "2"], "new needs -o FILE, --band N and --modifier M"),
                              (["--band", "2", "--modifier", "A"], "new needs -o FILE")):
            code, _, err = self.cli("new", *args)
            self.assertEqual(code, 2)
            self.assertIn(message, err)

    def test_centre_pair_where_the_row_has_one(self):
        self.ok("new", "-q", "-o", "plain.dat", "--band", "2", "--modifier", "A")
        self.ok("new", "-q", "-o", "a.dat", "--band", "2", "--modifier", "A", "--centre", "146.98,147.15")
        self.ok("new", "-q", "-o", "b.dat", "--band", "2", "--modifier", "A", "--centre", "159.670,160.500")
        plain, a, b = self.read("plain.dat"), self.read("a.dat"), self.read("b.dat")
        self.assertEqual(plain[0x3FA:0x400], bytes([0xFF]) * 6)
        for centred in (a, b):
            self.assertNotEqual(centred[0x3FA:0x400], plain[0x3FA:0x400])
            self.assertEqual(centred[:0x3FA] + centred[0x400:], plain[:0x3FA] + plain[0x400:])
        self.assertNotEqual(a[0x3FA:0x400], b[0x3FA:0x400])
        cases = [
            (["--band", "2", "--modifier", "A", "--centre", "146.98,147.2"],
             "tarvo-cli: --centre 146.98,147.2: the row offers 146.980,147.150 (A band) or 159.670,160.500 (B band)\n"),
            (["--band", "2", "--modifier", "N", "--centre", "146.98,147.15"],
             "tarvo-cli: --centre: Incorrect Band and/or Modifier Codes\n"),
            (["--band", "3", "--modifier", "A", "--centre", "146.98,147.15"],
             "tarvo-cli: --centre: Incorrect Band and/or Modifier Codes\n"),
            (["--type", "rt85", "--band", "2", "--modifier", "A", "--centre", "146.98,147.15"],
             "tarvo-cli: --centre: Not Available For this EPROM\n"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                self.assertEqual(self.cli("new", "-o", "x.dat", *args), (2, "", message))
                self.assertFalse(os.path.exists(self.path("x.dat")))

    def test_the_image_is_the_one_the_screen_program_saves(self):
        cases = [
            # band key, modifier key, centre key (None: no centre), the command line's options
            ("2", "d", None, ["--band", "2", "--modifier", "D"]),
            ("0", "n", None, ["--band", "0", "--modifier", "0"]),
            ("2", "a", "b", ["--band", "2", "--modifier", "A", "--centre", "159.67,160.5"]),
        ]
        for band, modifier, centre, options in cases:
            with self.subTest(options=options):
                s = Session(self, args=["screen.dat"])
                s.choose("b", "Frequency Band", band)
                s.t.wait_gone("Frequency Band")
                s.choose("m", "Modifier Codes", modifier)
                s.t.wait_gone("Modifier Codes")
                if centre:
                    s.choose("c", "Center Channel", centre)
                    s.t.wait_gone("Center Channel")
                # A new band or modifier forgets the file, so the save asks for its name.
                s.t.save_as("screen.dat")
                screen = wait_for_new_file(s.t, "screen.dat", None)
                s.t.close()
                self.ok("new", "-q", "-o", "cli.dat", *options)
                self.assertEqual(self.read("cli.dat"), screen)


class Set(FleetCase):
    def test_each_field_goes_into_its_nibbles_and_nothing_else_changes(self):
        base = self.base()
        cases = [
            (["--serial", "1004a"], [heading_bytes(0x5F2, 8, "1004a")], "serial 1004A"),
            (["--model", "12"], [heading_bytes(0x5F0, 4, "12"), (0x5FF, b"\x07")], "model 12"),
            (["--customer1", "7ab"], [heading_bytes(0x5F6, 4, "7ab")], "customer 1 7AB"),
            (["--customer2", "1234567"], [heading_bytes(0x5F8, 8, "1234567")], "customer 2 1234567"),
            (["--date", "31-12-24"], [(0x5FC, b"\x12\x31\x24")], "date 31-12-24"),
        ]
        for args, fields, shown in cases:
            with self.subTest(args=args):
                # A model number makes the heading readable; the first case stamps one too.
                _, err = self.ok("set", "base.dat", "-o", "out.dat", "--model", "9", *args)
                self.assertEqual(err, "tarvo-cli: out.dat written\n")
                expected = bytearray(base)
                for offset, data in [heading_bytes(0x5F0, 4, "9"), (0x5FF, b"\x07")] + fields:
                    expected[offset:offset + len(data)] = data
                self.assertEqual(self.read("out.dat"), bytes(expected))
                self.assertEqual(self.read("base.dat"), base)
                info, _ = self.ok("info", "out.dat")
                self.assertIn(shown, info)

    def test_the_heading_dialogs_rules_refuse_a_field(self):
        self.base()
        cases = [
            (["--serial", "10G4"], "Incorrect Serial Number: 10G4: G is not a hexadecimal digit"),
            (["--serial", "123456789"], "Incorrect Serial Number: 123456789: 9 characters, at most 8"),
            (["--model", "12345"], "Incorrect Model Number: 12345: 5 characters, at most 4"),
            (["--customer1", "1234"], "Incorrect Customer 1 Number: 1234: 4 characters, at most 3"),
            (["--customer2", "-1"], "Incorrect Customer 2 Number: -1: - is not a hexadecimal digit"),
            (["--date", "5/3/07"], "Incorrect Date: 5/3/07 is not D-M-Y"),
            (["--date", "5-3-2007"], "Incorrect Date: 2007: 4 characters, at most 2"),
        ]
        for args, problem in cases:
            with self.subTest(args=args):
                self.assertEqual(self.cli("set", "base.dat", "-o", "out.dat", *args),
                                 (2, "", "tarvo-cli: base.dat: %s\ntarvo-cli: out.dat not written\n" % problem))
                self.assertFalse(os.path.exists(self.path("out.dat")))

    def test_an_rt85_image_and_a_missing_field_are_refused(self):
        self.write("rt85.dat", RT85)
        self.assertEqual(self.cli("set", "--type", "rt85", "rt85.dat", "-o", "out.dat", "--serial", "1"),
                         (2, "", "tarvo-cli: rt85.dat: the RT 85 keeps no heading\ntarvo-cli: out.dat not written\n"))
        self.base()
        for args in (["base.dat", "-o", "out.dat"], ["base.dat", "--serial", "1"]):
            code, _, err = self.cli("set", *args)
            self.assertEqual(code, 2)
            self.assertIn("set needs -o OUT and one of --serial", err)
        self.assertFalse(os.path.exists(self.path("out.dat")))

    def test_a_heading_without_model_number_is_written_with_a_warning(self):
        base = self.base()
        _, err = self.ok("set", "base.dat", "-o", "out.dat", "--serial", "55")
        self.assertIn("out.dat: warning: no model number: the heading is written but never read back", err)
        out = self.read("out.dat")
        self.assertEqual(out[0x5F2:0x5F6], bytes.fromhex("00000055"))
        self.assertEqual(out[0x5FF], base[0x5FF])


class Program(FleetCase):
    def against_unit(self, *args, chip=None, unit_options=()):
        trace = self.path("link.trace")
        if os.path.exists(trace):
            os.remove(trace)
        with Unit("--no-pacing", *unit_options, chip=chip) as unit:
            got = self.cli(*args, env=unit.env(TARVO_TRACE=trace))
            after = unit.chip()
        if not os.path.exists(trace):
            return got, after, None  # the link was never opened
        with open(trace) as f:
            comments = [line.split("# ", 1)[1] for line in f.read().splitlines()[1:] if "# " in line]
        return got, after, comments

    def test_the_heading_goes_to_the_chip_only(self):
        base = self.base()
        (code, _, err), chip, _ = self.against_unit("program", "base.dat", "--serial", "1004", "--model", "12")
        self.assertEqual(code, 0, err)
        # The read-back is compared with the stamped bytes: they are the chip's, not the file's.
        self.assertIn("tarvo-cli: Verify OK: 2048 bytes\n", err)
        self.assertEqual(self.read("base.dat"), base)
        self.assertEqual(chip[:HEADING.start], base[:HEADING.start])
        self.assertEqual(chip[HEADING.stop:], base[HEADING.stop:])
        self.assertEqual(chip[HEADING], bytes.fromhex("0012 00001004") + base[0x5F6:0x5FF] + b"\x07")
        with open(self.path("tarvo.log")) as f:
            line = f.read().splitlines()[-1]
        self.assertIn("\tcrc32=%08X\t" % (zlib.crc32(chip) & 0xFFFFFFFF), line)
        self.assertIn("\tserial=1004\t", line)
        self.assertTrue(line.endswith("\tresult=verify ok"), line)

    def test_a_heading_that_cannot_be_stamped_opens_no_link(self):
        self.base()
        self.write("rt85.dat", RT85)
        cases = [
            (["base.dat", "--serial", "12345678X"], "base.dat: Incorrect Serial Number: 12345678X: 9 characters"),
            (["--type", "rt85", "rt85.dat", "--serial", "1"], "rt85.dat: the RT 85 keeps no heading"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                (code, out, err), chip, comments = self.against_unit("program", *args)
                self.assertEqual((code, out), (2, ""), err)
                self.assertIn(message, err)
                self.assertEqual(chip, BLANK)
                self.assertIsNone(comments)

    def test_a_used_chip_is_found_before_any_block_is_written(self):
        base = self.base()
        (code, out, err), chip, comments = self.against_unit("program", "base.dat", chip=RT85)
        self.assertEqual((code, out), (4, ""), err)
        self.assertIn("tarvo-cli: chip not blank\n", err)
        self.assertEqual(chip, RT85)
        self.assertIn("blank check", comments)
        self.assertFalse(any(c.startswith(("program", "data block")) for c in comments), comments)
        with open(self.path("tarvo.log")) as f:
            self.assertTrue(f.read().splitlines()[-1].endswith("\tresult=not blank"))
        # Without the check the blocks go out, and the unit says what it found.
        (code, _, err), _, comments = self.against_unit("program", "--no-blank-check", "base.dat", chip=RT85)
        self.assertEqual(code, 3, err)
        self.assertIn("program 0x0000 2048 bytes", comments)
        (code, _, err), chip, comments = self.against_unit("program", "--no-blank-check", "base.dat")
        self.assertEqual(code, 0, err)
        self.assertEqual(chip, base)
        self.assertNotIn("blank check", comments)

    def test_an_image_check_refuses_is_programmed_only_with_force(self):
        self.write("refused.dat", REFUSED)
        _, problems, _ = self.cli("check", "refused.dat")
        (code, out, err), chip, comments = self.against_unit("program", "refused.dat")
        self.assertEqual((code, out), (1, ""), err)
        for problem in problems.splitlines():
            self.assertIn("tarvo-cli: refused.dat: %s\n" % problem, err)
        self.assertIn("refused.dat: not programmed: the check finds %d problems; --force programs it anyway"
                      % len(problems.splitlines()), err)
        self.assertEqual((chip, comments), (BLANK, None))
        (code, _, err), chip, _ = self.against_unit("program", "--force", "refused.dat")
        self.assertEqual(code, 0, err)
        self.assertEqual(chip, REFUSED)


if __name__ == "__main__":
    unittest.main()
