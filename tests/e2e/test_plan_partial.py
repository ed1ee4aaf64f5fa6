"""Channel plans as radio-programming tools export them (more channels than the radio has, other
bands, other rasters) go in as far as they fit: tarvo-cli import-csv --partial and --renumber, and
the screen's Import CSV with its list of the rows that do not fit."""

import os
import shutil
import unittest

from harness import REPO
from clikit import FolderCase
from listkit import assert_no_undo_step, rt85_image, start, wait_channel_row, z273_image
from test_plans import import_plan

PLANS = REPO / "tests" / "e2e" / "plans"
# Band 2 on its 5 kHz raster, channels 5 and 7 programmed.
BASE = z273_image(rx={5: 146.98, 7: 150.0})
ORIGINAL_ROW = "5     146.9800     0          0             0"
EMPTY_ROW_0 = "0     0            0          0             0"

CLUB_SKIPPED = [
    "club_repeaters.csv:6: skipped: 146.5125 is not on the 5 kHz steps of 136-174 MHz: nearest 146.5100 or "
    "146.5150; TX 145.9125 is not on the 5 kHz steps of 136-174 MHz: nearest 145.9100 or 145.9150",
    "club_repeaters.csv:9: skipped: 444.1000 is outside 136-174 MHz: nearest 174.0000; TX 449.1000 is outside "
    "136-174 MHz: nearest 174.0000",
    'club_repeaters.csv:10: skipped: Location "95" is no channel 0-79',
    'club_repeaters.csv:11: skipped: Location "112" is no channel 0-79',
]
CLUB_NOT_STORED = ("club_repeaters.csv: not stored by the radio: Name (6 rows), Mode (1 row), TStep (1 row), "
                   "Skip (1 row), Power (6 rows), Comment (1 row)")


class PartialCli(FolderCase):
    prefix = "tarvo-partial-"

    def setUp(self):
        super().setUp()
        self.write("base.dat", BASE)
        for plan in PLANS.glob("*.csv"):
            shutil.copy(plan, self.dir)

    def channels(self, image):
        """Channel and receive frequency of each row export-csv gives for the image."""
        code, out, err = self.run_cli("export-csv", image)
        self.assertEqual(code, 0, err)
        return [tuple(line.split(",")[0:3:2]) for line in out.splitlines()[1:]]

    def test_partial_takes_the_rows_that_fit_and_names_the_others(self):
        code, out, err = self.run_cli("import-csv", "--partial", "base.dat", "club_repeaters.csv", "-o", "out.dat")
        self.assertEqual(code, 0, err)
        self.assertEqual(out, "")
        self.assertEqual(err.splitlines(), [
            "tarvo-cli: warning: club_repeaters.csv:1: unknown columns ignored: URCALL, RPT1CALL, RPT2CALL, DVCODE",
            "tarvo-cli: warning: " + CLUB_NOT_STORED,
            *CLUB_SKIPPED,
            "tarvo-cli: 6 of 10 rows taken, 4 skipped",
            "tarvo-cli: out.dat written",
        ])
        self.assertEqual(self.channels("out.dat"), [
            ("0", "146.520000"), ("1", "146.940000"), ("2", "147.300000"), ("3", "146.550000"),
            ("5", "162.550000"), ("6", "146.580000"), ("7", "150.000000")])

        # Without --partial the same plan is refused whole, as before.
        code, _, err = self.run_cli("import-csv", "base.dat", "club_repeaters.csv", "-o", "whole.dat")
        self.assertEqual(code, 1, err)
        self.assertIn('club_repeaters.csv:10: Location "95" is no channel 0-79\n', err)
        self.assertNotIn("skipped", err)
        self.assertTrue(err.endswith("tarvo-cli: 6 problems; whole.dat not written\n"), err)
        self.assertFalse(self.exists("whole.dat"))

    def test_a_plan_without_a_row_that_fits_writes_nothing(self):
        code, out, err = self.run_cli("import-csv", "--partial", "base.dat", "air_band.csv", "-o", "out.dat")
        self.assertEqual((code, out), (1, ""), err)
        lines = err.splitlines()
        self.assertEqual(lines[0], 'air_band.csv:2: skipped: Mode "AM": the radio has FM only; 118.1000 is outside '
                                   "136-174 MHz: nearest 136.0000; TX 118.1000 is outside 136-174 MHz: nearest 136.0000")
        self.assertEqual([line.split(" ")[0] for line in lines[1:3]], ["air_band.csv:3:", "air_band.csv:4:"])
        self.assertEqual(lines[3:], ["tarvo-cli: 0 of 3 rows taken, 3 skipped; out.dat not written"])
        self.assertFalse(self.exists("out.dat"))

    def test_renumber_gives_the_taken_rows_the_channels_in_file_order(self):
        code, _, err = self.run_cli("import-csv", "--partial", "--renumber", "base.dat", "county_services.csv",
                                    "-o", "zero.dat")
        self.assertEqual(code, 0, err)
        self.assertIn("county_services.csv:6: skipped: 453.2125 is outside 136-174 MHz", err)
        self.assertIn("tarvo-cli: 7 of 8 rows taken, 1 skipped\n", err)
        self.assertEqual(self.channels("zero.dat"), [
            ("0", "154.280000"), ("1", "154.265000"), ("2", "159.225000"), ("3", "155.205000"),
            ("4", "156.800000"), ("5", "157.100000"), ("6", "156.450000"), ("7", "150.000000")])

        code, _, err = self.run_cli("import-csv", "--partial", "--renumber", "--first-channel", "76", "base.dat",
                                    "county_services.csv", "-o", "top.dat")
        self.assertEqual(code, 0, err)
        self.assertEqual([line for line in err.splitlines() if "skipped" in line], [
            "county_services.csv:%d: skipped: no channel left" % line for line in (6, 7, 8, 9)
        ] + ["tarvo-cli: 4 of 8 rows taken, 4 skipped"])
        self.assertEqual(self.channels("top.dat"), [
            ("5", "146.980000"), ("7", "150.000000"), ("76", "154.280000"), ("77", "154.265000"),
            ("78", "159.225000"), ("79", "155.205000")])

    def test_an_export_read_back_is_clean(self):
        self.write("rt85.dat", rt85_image(rx={3: 75.0, 9: 80.25}, scan_a=(3, 9)))
        for image in ("base.dat", "rt85.dat"):
            for options in ([], ["--tarvo"]):
                with self.subTest(image=image, options=options):
                    code, plan, err = self.run_cli("export-csv", *options, image)
                    self.assertEqual(code, 0, err)
                    self.write("own.csv", plan.encode())
                    code, _, err = self.run_cli("import-csv", "--partial", image, "own.csv", "-o", "again.dat")
                    self.assertEqual((code, err), (0, "tarvo-cli: 2 of 2 rows taken, 0 skipped\n"
                                                      "tarvo-cli: again.dat written\n"))
                    with open(os.path.join(self.dir, image), "rb") as a, \
                            open(os.path.join(self.dir, "again.dat"), "rb") as b:
                        self.assertEqual(a.read(), b.read())

    def test_renumber_options_that_do_not_fit_are_usage_errors(self):
        for options, message in (
                (["--first-channel", "3"], "tarvo-cli: --first-channel goes with --renumber\n"),
                (["--renumber", "--first-channel", "80"], "tarvo-cli: --first-channel is a channel 0-79, not 80\n"),
                (["--renumber", "--first-channel", "-1"], "tarvo-cli: --first-channel is a channel 0-79, not -1\n")):
            with self.subTest(options=options):
                code, _, err = self.run_cli("import-csv", "--partial", *options, "base.dat", "club_repeaters.csv",
                                            "-o", "out.dat")
                self.assertEqual((code, err), (2, message))
                self.assertFalse(self.exists("out.dat"))


TAKE = "Take the 6 rows that fit"


def import_club_plan(test):
    t = start(test, BASE)
    wait_channel_row(t, 5, ORIGINAL_ROW)
    t.write("club_repeaters.csv", (PLANS / "club_repeaters.csv").read_bytes())
    import_plan(t, "club_repeaters.csv")
    t.wait_for("club_repeaters.csv: 6 of 10 rows fit")
    return t


class PartialScreen(unittest.TestCase):
    def test_the_list_shows_the_rows_that_do_not_fit_and_take_imports_the_others(self):
        t = import_club_plan(self)
        for line in CLUB_SKIPPED:
            t.assert_on_screen(line[:60])
        t.assert_on_screen(TAKE)
        t.press("Enter")
        t.wait_for("Imported 6 channels from club_repeaters.csv")
        t.assert_on_screen("not stored by the radio")
        t.press("Enter")
        t.wait_gone("Imported 6 channels")
        wait_channel_row(t, 0, "0     146.5200     0          146.5200      0")
        wait_channel_row(t, 5, "5     162.5500     0          0             0")
        self.assertEqual(t.marker(), "*")
        # One undo step takes every row back.
        t.press("M-BSpace")
        wait_channel_row(t, 5, ORIGINAL_ROW)
        wait_channel_row(t, 0, EMPTY_ROW_0)

    def test_cancel_changes_nothing(self):
        t = import_club_plan(self)
        t.press("M-c")
        t.wait_gone(TAKE)
        wait_channel_row(t, 5, ORIGINAL_ROW)
        wait_channel_row(t, 0, EMPTY_ROW_0)
        self.assertEqual(t.marker(), " ")
        assert_no_undo_step(t, "Import CSV")

    def test_a_long_list_scrolls(self):
        t = start(self, BASE)
        wait_channel_row(t, 5, ORIGINAL_ROW)
        rows = ["%d,146.5" % location for location in range(80, 100)] + ["4,147"]
        t.write("bank.csv", "Location,Frequency\n" + "\n".join(rows) + "\n")
        import_plan(t, "bank.csv")
        t.wait_for("bank.csv: 1 of 21 rows fit")
        t.assert_on_screen('bank.csv:2: skipped: Location "80"')
        t.assert_not_on_screen('bank.csv:21: skipped: Location "99"')
        t.assert_on_screen("Take the 1 row that fits")
        t.press("End")
        t.wait_for('bank.csv:21: skipped: Location "99"')
        t.press("Escape")
        t.wait_gone("rows fit")
        wait_channel_row(t, 4, "4     0            0          0             0")

        # With no row that fits there is nothing to take: the problems are listed as a refusal.
        t.write("none.csv", "Location,Frequency\n80,146.5\n")
        import_plan(t, "none.csv")
        t.dismiss('none.csv:2: Location "80" is no channel 0-79')
        self.assertEqual(t.marker(), " ")


if __name__ == "__main__":
    unittest.main()
