"""Undo and Redo of the File menu: the steps they name, what they put back on the screen and
the change marker."""

import unittest

from listkit import FileMenu, channel_row, edit_channel_rx, file_name, start, wait_channel_row, z273_image

IMAGE = "radio.dat"
ORIGINAL_ROW = "5     146.9800     0          0             0"
EDITED_ROW = "5     147.0000     0          0             0"
BAND_VALUE = (14, slice(62, 70))


def edit_channel_5(t):
    """Sets channel 5's receive frequency to 147 MHz through its dialog."""
    edit_channel_rx(t, 5, "147", EDITED_ROW)


class UndoRedo(unittest.TestCase):
    def setUp(self):
        self.t = start(self, z273_image(rx={5: 146.98}))
        wait_channel_row(self.t, 5, ORIGINAL_ROW)

    def menu_entries(self):
        """Texts of the Undo and Redo entries, and whether each is drawn as an enabled one
        (like "Open...", which always is)."""
        menu = FileMenu(self.t)
        _, enabled = menu.entry("pen...")
        undo, undo_style = menu.entry("ndo")
        redo, redo_style = menu.entry("edo")
        menu.close()
        return (undo, undo_style == enabled), (redo, redo_style == enabled)

    def test_edit_undo_redo_of_a_channel(self):
        t = self.t
        self.assertEqual(self.menu_entries(), (("ndo", False), ("edo", False)))
        edit_channel_5(t)
        self.assertEqual(self.menu_entries(), (("ndo Channel 5", True), ("edo", False)))

        t.press("M-BSpace")
        wait_channel_row(t, 5, ORIGINAL_ROW)
        self.assertEqual(t.marker(), "*")
        self.assertEqual(self.menu_entries(), (("ndo", False), ("edo Channel 5", True)))

        t.press("C-y")
        wait_channel_row(t, 5, EDITED_ROW)
        self.assertEqual(t.marker(), "*")
        self.assertEqual(self.menu_entries(), (("ndo Channel 5", True), ("edo", False)))

    def test_entries_run_from_the_menu_and_a_save_keeps_the_history(self):
        t = self.t
        edit_channel_5(t)
        t.press("F2")
        t.wait_for("Saved!")
        t.press("Enter")
        t.wait_gone("Saved!")
        t.wait_marker(" ")

        FileMenu(t)
        t.press("u")
        wait_channel_row(t, 5, ORIGINAL_ROW)
        t.wait_marker("*")
        FileMenu(t)
        t.press("r")
        wait_channel_row(t, 5, EDITED_ROW)
        self.assertEqual(channel_row(t, 4), "4     0            0          0             0")

    def test_band_change_is_undone_with_its_data_and_file(self):
        t = self.t
        t.press("M-c")
        t.wait_for("Center Frequency")
        t.press("b")
        t.wait_for("Frequency Band")
        t.press("3")               # 400 MHz
        t.press("Enter")
        t.wait_gone("146.9800")
        self.assertEqual(file_name(t), "")
        self.assertEqual(self.menu_entries()[0], ("ndo Band Change", True))

        t.press("M-BSpace")
        wait_channel_row(t, 5, ORIGINAL_ROW)
        self.assertEqual(file_name(t), IMAGE)
        row, cols = BAND_VALUE
        self.assertEqual(t.row(row)[cols].strip(), "150 MHz")
        self.assertEqual(self.menu_entries()[1], ("edo Band Change", True))


if __name__ == "__main__":
    unittest.main()
