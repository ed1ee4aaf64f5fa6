"""tarvo-cli run as scripts run it: exit code, standard output and standard error per case,
on the fixture images of the independent fixture script."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from harness import BUILD, REPO

FIXTURES = REPO / "tests" / "unit" / "fixtures"
sys.path.insert(0, str(FIXTURES))
import make_fixtures  # noqa: E402

CLI = BUILD / "tarvo-cli"


def changed_z273():
    """The Z-273 sample with channel 0 on 147.0250 MHz and scan A slot 2 emptied."""
    image = make_fixtures.z273_image()
    make_fixtures.put_channel(image, make_fixtures.Z_BAND, 0, "147.025", None, 31, 0, 0x3E, None)
    image[4] = 0xFF
    return image


def rt85_band2_mod_f():
    """What saving an RT 85 on band 2, modifier F writes: band code 0x00."""
    image = make_fixtures.rt85_image()
    image[0x410] = 0x00
    return image


def rt85_below_its_band():
    """The RT 85 sample with channels inside the Z-273 limits of band 1 (60-90 MHz) but below the
    RT 85's 66-88 MHz."""
    image = make_fixtures.rt85_image()
    make_fixtures.put_channel(image, make_fixtures.R_BAND, 20, "62.0", "63.45")
    make_fixtures.put_channel(image, make_fixtures.R_BAND, 21, "61.25", None)
    return image


class Cli(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tarvo-cli-")
        self.addCleanup(shutil.rmtree, self.dir)
        files = {
            "Z273.DAT": make_fixtures.z273_image(),
            "rt85.dat": make_fixtures.rt85_image(),
            "changed.dat": changed_z273(),
            "modf.dat": rt85_band2_mod_f(),
            "low.dat": rt85_below_its_band(),
            "short.dat": bytes(2047),
            "long.dat": bytes(2049),
            "plan.csv": b"Location,Frequency,Tone,rToneFreq\n5,146.5\n6,146.523,Tone,67.05\n",
            "good.csv": b"Location,Frequency,Duplex,Offset\n5,146.5,+,0.6\n",
        }
        for name, data in files.items():
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(data)

    def run_cli(self, *args):
        done = subprocess.run([str(CLI), *args], cwd=self.dir, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              timeout=30)
        return done.returncode, done.stdout, done.stderr.decode()

    def check_cases(self, cases):
        for args, code, out, err in cases:
            with self.subTest(args=args):
                got_code, got_out, got_err = self.run_cli(*args)
                self.assertEqual(got_code, code, got_err)
                if out is not None:
                    self.assertEqual(got_out, out)
                self.assertIn(err, got_err)
                if not err:
                    self.assertEqual(got_err, "")

    def test_conventions(self):
        self.check_cases([
            ([], 2, b"", "no command given"),
            (["frobnicate"], 2, b"", "unknown command frobnicate"),
            (["--version"], 0, b"tarvo-cli 1.3.1\n", ""),
            (["diff", "--version"], 0, b"tarvo-cli 1.3.1\n", ""),
            (["info", "--type", "z999", "Z273.DAT"], 2, b"", "--type is z273 or rt85, not z999"),
            (["info", "--bogus", "Z273.DAT"], 2, b"", "unknown option --bogus"),
            (["info"], 2, b"", "info takes FILE"),
            (["info", "missing.dat"], 2, b"", "missing.dat: No such file or directory"),
            (["report", "short.dat"], 2, b"", "short.dat: 2047 bytes; an image has 2048"),
            (["check", "long.dat"], 2, b"", "long.dat: 2049 bytes; an image has 2048"),
            (["diff", "Z273.DAT", "short.dat"], 2, b"", "short.dat: 2047 bytes"),
            (["hexdump", "."], 2, b"", ".: not a regular file"),
        ])
        _, overview, _ = self.run_cli("--help")
        for command in (b"info", b"report", b"hexdump", b"check", b"diff", b"export-csv", b"import-csv"):
            self.assertIn(b"\n  " + command + b" ", overview)
        _, help_text, _ = self.run_cli("import-csv", "--help")
        self.assertIn(b"--replace", help_text)

    def test_info(self):
        self.check_cases([
            (["info", "Z273.DAT"], 0,
             b"file: Z273.DAT\ntype: Z 273\nband: 2 (150 MHz)\nmodifier: 2 (MOD B)\n"
             b"channels: 7 (0 1 3 9 10 47 79)\nheading: model 120, serial 123456, customer 1 7A, customer 2 42, "
             b"date 15-3-7\ncrc32: 0x%08X\n" % make_crc(make_fixtures.z273_image()), ""),
            (["info", "rt85.dat"], 0, None, ""),
            (["info", "--type", "rt85", "modf.dat"], 2, b"", "cannot be reopened"),
        ])
        _, out, _ = self.run_cli("info", "rt85.dat")
        self.assertIn(b"type: RT 85\nband: 1 (80 MHz)\nmodifier: 3 (MOD C)\nchannels: 4 (0 7 12 79)\n", out)

    def test_report_and_hexdump_give_the_printed_bytes(self):
        self.check_cases([
            (["report", "Z273.DAT"], 0, (FIXTURES / "z273_report.txt").read_bytes(), ""),
            (["report", "--type", "rt85", "rt85.dat"], 0, (FIXTURES / "rt85_report.txt").read_bytes(), ""),
            (["hexdump", "Z273.DAT"], 0, (FIXTURES / "z273_hex.txt").read_bytes(), ""),
        ])

    def test_check(self):
        _, out, _ = self.run_cli("check", "Z273.DAT")
        self.assertIn(b"scan A slot 9: channel 2 is not programmed\n", out)
        self.assertIn(b"scan B slot 41: channel 105 does not exist\n", out)
        self.check_cases([
            (["check", "Z273.DAT"], 1, None, ""),
            (["check", "--type", "rt85", "modf.dat"], 1,
             b"band: band code 0x00 names no RT 85 band row; the image cannot be opened (an RT 85 on band 2, "
             b"modifier F is saved with band code 0x00 and cannot be reopened)\n", ""),
        ])
        code, out, _ = self.run_cli("check", "--type", "rt85", "low.dat")
        self.assertEqual(code, 1)
        self.assertIn(b"channel 20: RX 62.00000 is outside 66-88 MHz: nearest 66.01250\n"
                      b"channel 20: TX 63.45000 is outside 66-88 MHz: nearest 66.00000\n"
                      b"channel 21: RX 61.25000 is outside 66-88 MHz: nearest 66.01250\n", out)
        code, _, _ = self.run_cli("import-csv", "Z273.DAT", "good.csv", "-o", "clean.dat", "--replace", "-q")
        self.assertEqual(code, 0)
        self.check_cases([(["check", "clean.dat"], 0, b"", "")])

    def test_diff(self):
        self.check_cases([
            (["diff", "Z273.DAT", "Z273.DAT"], 0, b"", ""),
            (["diff", "Z273.DAT", "changed.dat"], 1,
             b"channel 0: RX 147.0125 -> 147.0250\nscan A slot 2: 1 -> empty\nraw: 3 bytes differ, first 0x0003\n", ""),
            (["diff", "--type", "rt85", "rt85.dat", "modf.dat"], 1,
             b"raw: 1 byte differs, first 0x0410\n", "modf.dat: band: band code 0x00"),
        ])
        _, out, _ = self.run_cli("diff", "--raw", "Z273.DAT", "changed.dat")
        self.assertTrue(out.endswith(b"raw: 3 bytes differ, first 0x0003\n0x0003: 81 -> 82  channel 0 receive word\n"
                                        b"0x0004: 01 -> FF  scan list A slot 2\n"
                                        b"0x0203: 81 -> 82  channel 0 receive word copy\n"), out)

    def test_export_csv_gives_the_expected_files(self):
        self.check_cases([
            (["export-csv", "Z273.DAT"], 0, (FIXTURES / "z273.csv").read_bytes(), ""),
            (["export-csv", "--tarvo", "Z273.DAT"], 0, (FIXTURES / "z273_tarvo.csv").read_bytes(), ""),
            (["export-csv", "--type", "rt85", "rt85.dat"], 0, (FIXTURES / "rt85.csv").read_bytes(), ""),
            (["export-csv", "--type", "rt85", "--tarvo", "rt85.dat"], 0, (FIXTURES / "rt85_tarvo.csv").read_bytes(), ""),
        ])

    def test_import_csv(self):
        self.check_cases([
            (["import-csv", "Z273.DAT", "plan.csv"], 2, b"", "import-csv needs -o OUT.dat"),
            (["import-csv", "Z273.DAT", "none.csv", "-o", "out.dat"], 2, b"", "none.csv: No such file"),
            (["import-csv", "Z273.DAT", "plan.csv", "-o", "out.dat"], 1, b"",
             "plan.csv:3: rToneFreq \"67.05\" is no CTCSS tone of the radio\n"
             "plan.csv:3: 146.5230 is not on the 12.5 kHz steps of 136-174 MHz: nearest 146.5125 or 146.5250\n"
             "plan.csv:3: TX 146.5230 is not on the 12.5 kHz steps of 136-174 MHz: nearest 146.5125 or 146.5250\n"
             "tarvo-cli: 3 problems; out.dat not written\n"),
        ])
        self.assertFalse(os.path.exists(os.path.join(self.dir, "out.dat")), "nothing is written on a problem")
        self.check_cases([(["import-csv", "Z273.DAT", "good.csv", "-o", "out.dat"], 0, b"", "out.dat written")])
        self.check_cases([(["diff", "Z273.DAT", "out.dat"], 1, None, "")])
        _, out, _ = self.run_cli("diff", "Z273.DAT", "out.dat")
        self.assertTrue(out.startswith(b"channel 5: RX none -> 146.5000\nchannel 5: TX none -> 147.1000\n"), out)

    def test_round_trip_gives_identical_bytes(self):
        for name, options in (("Z273.DAT", []), ("Z273.DAT", ["--tarvo"]), ("rt85.dat", ["--type", "rt85"]),
                              ("rt85.dat", ["--type", "rt85", "--tarvo"])):
            with self.subTest(name=name, options=options):
                typed = [o for o in options if o != "--tarvo"]
                code, plan, _ = self.run_cli("export-csv", *options, name)
                self.assertEqual(code, 0)
                with open(os.path.join(self.dir, "trip.csv"), "wb") as f:
                    f.write(plan)
                self.check_cases([(["import-csv", *typed, "-q", name, "trip.csv", "-o", "trip.dat"], 0, b"", ""),
                                  (["diff", *typed, name, "trip.dat"], 0, b"", "")])


def make_crc(data):
    import zlib
    return zlib.crc32(bytes(data)) & 0xFFFFFFFF


if __name__ == "__main__":
    unittest.main()
