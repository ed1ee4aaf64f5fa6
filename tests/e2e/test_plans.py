"""Export CSV, Import CSV and Compare of the File menu, on real files."""

import unittest

from listkit import edit_channel_rx, start, wait_channel_row, z273_image

ORIGINAL_ROW = "5     146.9800     0          0             0"
EDITED_ROW = "5     147.0000     0          0             0"
SAVED = "saved.dat"
PLAN_HEADER = ("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
               "DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment")
OVERWRITE = "WARNING: Overwrite Existing File ?"


def export_plan(t, name):
    t.file_command("e", "Export CSV")
    t.type(name)
    t.press("Enter")


def import_plan(t, name):
    t.file_command("i", "Import CSV")
    t.type(name)
    t.press("Enter")


def compare_with(t, name):
    t.file_command("c", "Compare With File")
    t.type(name)
    t.press("Enter")


def edit_channel_5(t):
    """Sets channel 5's receive frequency to 147 MHz through its dialog."""
    edit_channel_rx(t, 5, "147", EDITED_ROW)


class Plans(unittest.TestCase):
    def setUp(self):
        self.t = start(self, z273_image(rx={5: 146.98, 7: 150.0}))
        wait_channel_row(self.t, 5, ORIGINAL_ROW)
        # The image as this program writes it: the reference for every later save.
        self.t.save_as(SAVED)
        self.t.dismiss("Saved!")
        self.t.wait_marker(" ")
        self.saved = self.t.read(SAVED)

    def test_export_then_import_gives_the_saved_bytes_again(self):
        t = self.t
        export_plan(t, "plan.csv")
        t.dismiss("Exported 2 channels to plan.csv")
        lines = t.read("plan.csv").decode().splitlines()
        self.assertEqual(lines[0], PLAN_HEADER)
        self.assertEqual([line.split(",")[:4] for line in lines[1:]],
                         [["5", "", "146.980000", "off"], ["7", "", "150.000000", "off"]])

        edit_channel_5(t)
        import_plan(t, "plan.csv")
        t.dismiss("Imported 2 channels from plan.csv")
        wait_channel_row(t, 5, ORIGINAL_ROW)
        self.assertEqual(t.marker(), "*")
        t.press("F2")
        t.dismiss("Saved!")
        self.assertEqual(t.read(SAVED), self.saved)

        # An existing plan is replaced only after the overwrite question.
        export_plan(t, "plan.csv")
        t.wait_for(OVERWRITE)
        t.press("n")
        t.wait_gone(OVERWRITE)
        t.path("plan.csv").write_text("kept")
        export_plan(t, "plan.csv")
        t.wait_for(OVERWRITE)
        t.press("y")
        t.dismiss("Exported 2 channels to plan.csv")
        self.assertEqual(t.read("plan.csv").decode().splitlines()[0], PLAN_HEADER)

    def test_a_refused_plan_lists_its_problems_and_changes_nothing(self):
        t = self.t
        # Receive-only rows: one problem each, short enough for a line of the box.
        rows = ["5,100,off"] + ["%d,180,off" % channel for channel in range(10, 16)]
        t.write("bad.csv", "Location,Frequency,Duplex\n" + "\n".join(rows) + "\n")
        import_plan(t, "bad.csv")
        t.wait_for("bad.csv:2: 100.0000 is outside 136-174 MHz: nearest 136.0000")
        t.assert_on_screen("bad.csv:5: 180.0000 is outside 136-174 MHz: nearest 174.0000")
        t.assert_on_screen("... and 2 more")
        t.assert_not_on_screen("bad.csv:7:")
        t.press("Enter")
        t.wait_gone("... and 2 more")
        wait_channel_row(t, 5, ORIGINAL_ROW)
        self.assertEqual(t.marker(), " ")

        import_plan(t, "missing.csv")
        t.dismiss("Problem opening file")
        self.assertEqual(t.marker(), " ")

    def test_undo_takes_the_whole_import_back(self):
        t = self.t
        t.write("plan.csv", "Location,Frequency\n5,147\n6,148\n")
        import_plan(t, "plan.csv")
        t.dismiss("Imported 2 channels from plan.csv")
        wait_channel_row(t, 5, "5     147.0000     0          147.0000      0")
        t.press("M-f")
        t.wait_for("Undo Import CSV")
        t.press("Escape")
        t.wait_gone("Undo Import CSV")
        t.press("M-BSpace")
        wait_channel_row(t, 5, ORIGINAL_ROW)
        wait_channel_row(t, 6, "6     0            0          0             0")
        self.assertEqual(t.marker(), "*")

    def test_compare_lists_the_differences_or_none(self):
        t = self.t
        compare_with(t, SAVED)
        t.wait_for("Differences")
        t.assert_on_screen("%s -> data on screen" % SAVED)
        t.assert_on_screen("No differences")
        t.press("Enter")
        t.wait_gone("No differences")

        edit_channel_5(t)
        compare_with(t, SAVED)
        screen = t.wait_for("Differences")
        self.assertRegex(screen, r"channel 5: RX 146\.980* -> 147\.00*")
        self.assertRegex(screen, r"raw: \d+ bytes? differs?, first 0x0")
        t.press("Escape")
        t.wait_gone("Differences")
        wait_channel_row(t, 5, EDITED_ROW)

        t.write("short.dat", b"\xff" * 100)
        compare_with(t, "short.dat")
        t.wait_for("Problem opening file")
        t.assert_on_screen("File is 100 bytes, an image is 2048")
        t.press("Enter")
        t.wait_gone("Problem opening file")
        t.assert_not_on_screen("Differences")


if __name__ == "__main__":
    unittest.main()
