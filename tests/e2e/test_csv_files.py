"""Channel plans as spreadsheets and hand editing leave them: every line end, plans without rows,
cells that are no plain numbers, rows wider than their header. tarvo-cli import-csv writes nothing
for a refused plan; the screen's Import CSV changes nothing."""

import os
import sys
import unittest

from harness import REPO
from clikit import FolderCase
from listkit import assert_no_undo_step, start, wait_channel_row, z273_image
from test_plans import ORIGINAL_ROW, import_plan

sys.path.insert(0, str(REPO / "tests" / "unit" / "fixtures"))
import make_fixtures  # noqa: E402

WIDE_ROW = "3 cells, the header has 2 (a decimal comma? quote the value or use a point)"


class ImportCsvFiles(FolderCase):
    prefix = "tarvo-csv-"

    def setUp(self):
        super().setUp()
        self.write("base.dat", make_fixtures.z273_image())

    def planned_rows(self, image):
        """The channel and receive frequency of each row that export-csv gives for the image."""
        code, out, err = self.run_cli("export-csv", image)
        self.assertEqual(code, 0, err)
        return [tuple(line.split(",")[0:3:2]) for line in out.splitlines()[1:]]

    def test_each_line_end_ends_a_line(self):
        all_rows = self.planned_rows("base.dat")
        for name, end in (("lf", b"\n"), ("crlf", b"\r\n"), ("cr", b"\r")):
            with self.subTest(line_end=name):
                self.write("plan.csv", end.join([b"Location,Frequency", b"# two rows", b"5,146.5", b"6,147", b""]))
                for options, rows in (([], dict(all_rows)), (["--replace"], {})):
                    out = "%s%s.dat" % (name, "".join(options))
                    code, _, err = self.run_cli("import-csv", *options, "base.dat", "plan.csv", "-o", out)
                    self.assertEqual((code, err), (0, "tarvo-cli: %s written\n" % out))
                    rows.update({"5": "146.500000", "6": "147.000000"})
                    self.assertEqual(dict(self.planned_rows(out)), rows)

    def test_a_refused_plan_writes_nothing(self):
        cases = [
            (b"", "plan.csv: no channel rows"),
            (b"# nothing yet\r\n\r\n", "plan.csv: no channel rows"),
            (b"Location,Frequency\r", "plan.csv: no channel rows"),
            (b"Location,Frequency\n5,146,520\n", "plan.csv:2: " + WIDE_ROW),
            (b"Location,Frequency\r5,\"146.52\"junk\r", "plan.csv:2: cell 2: text after the closing quote"),
            (b"Location,Frequency\n5,\t146.5\n6,146.5\t7\n", "plan.csv:3: Frequency \"146.5\\t7\" is no frequency"),
            (b"Location,Frequency,Tone,rToneFreq\n5,146.5,Tone,0x1.62p6\n",
             "plan.csv:2: rToneFreq \"0x1.62p6\" is no CTCSS tone of the radio"),
            (b"Location,Frequency,Tone\n5,146.5,DTCS-R\n",
             "plan.csv:2: Tone \"DTCS-R\": reverse tone squelch cannot be stored by this radio"),
            (b"Location,Frequency,Location\n5,146.5,6\n", "plan.csv:1: the header names Location twice"),
            (b"Location,Frequency,ScanA\n5,146.5,2 2\n", "plan.csv:2: ScanA names slot 2 twice"),
        ]
        for plan, problem in cases:
            for options in ([], ["--replace"]):
                with self.subTest(plan=plan, options=options):
                    self.write("plan.csv", plan)
                    code, out, err = self.run_cli("import-csv", *options, "base.dat", "plan.csv", "-o", "out.dat")
                    self.assertEqual(code, 1, err)
                    self.assertEqual(out, "")
                    self.assertTrue(err.startswith(problem), err)
                    self.assertTrue(err.endswith("; out.dat not written\n"), err)
                    self.assertFalse(os.path.exists(os.path.join(self.dir, "out.dat")))


class ScreenImport(unittest.TestCase):
    def test_a_plan_without_rows_changes_nothing(self):
        t = start(self, z273_image(rx={5: 146.98, 7: 150.0}))
        wait_channel_row(t, 5, ORIGINAL_ROW)
        t.write("head.csv", "Location,Frequency\r\n")
        import_plan(t, "head.csv")
        t.dismiss("head.csv: no channel rows")
        wait_channel_row(t, 5, ORIGINAL_ROW)
        self.assertEqual(t.marker(), " ")
        assert_no_undo_step(t, "Import CSV")


if __name__ == "__main__":
    unittest.main()
