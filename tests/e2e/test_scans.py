"""Scan lists A and B: filling and emptying entries under their rules, driven as an operator
does."""

import re
import unittest

from listkit import (SCAN_A_TEXT, SCAN_B_TEXT, SCAN_DIALOG_MARK, SCAN_ROW0, dialog_entry,
                     fill, rt85_image, save_and_reopen, scan_row, settle, start,
                     wait_scan_row, z273_image)

ACCESS = "ERROR: Unable to access this item"
NOT_PROGRAMMED = "Incorrect Program Channel"
CANNOT_DELETE = "Cannot Delete This Scan Channel"
SCAN_A_COL = 3
SCAN_B_COL = 19

PROGRAMMED = {3: 150.0, 5: 146.98, 79: 160.0}


def open_entry(t, col, entry):
    """Double-clicks a visible entry (1-based) of a list showing its top."""
    t.double_click(col, SCAN_ROW0 + entry - 1)


def wait_dialog(t, entry):
    t.wait_for(SCAN_DIALOG_MARK)
    t.wait_until(lambda s: dialog_entry(t) == str(entry), "entry %d" % entry)


def type_entry(t, text, key="Enter"):
    """Types into the open entry dialog (focus on Next) and closes it with key."""
    t.press("Tab", "Tab", "Tab", "Tab")   # Next, Previous, OK, Cancel, then the line
    fill(t, text)
    t.press(key)


def enter_entry(t, col, entry, text):
    """Opens a visible entry, types text into it and presses OK."""
    open_entry(t, col, entry)
    wait_dialog(t, entry)
    type_entry(t, text)
    t.wait_gone(SCAN_DIALOG_MARK)


def refused(t, message):
    t.wait_for(message)
    t.press("Enter")
    t.wait_gone(message)


class ScanFilling(unittest.TestCase):
    def test_an_empty_list_opens_only_its_first_entry(self):
        t = start(self, z273_image(rx=PROGRAMMED))
        self.assertEqual([scan_row(t, k, SCAN_A_TEXT) for k in (1, 2, 8)], ["1", "2", "8"])
        for col in (SCAN_A_COL, SCAN_B_COL):
            with self.subTest(col=col):
                open_entry(t, col, 2)
                refused(t, ACCESS)
                settle(t)
                t.assert_not_on_screen(SCAN_DIALOG_MARK)
                open_entry(t, col, 1)
                wait_dialog(t, 1)
                t.press("Escape")
                t.wait_gone(SCAN_DIALOG_MARK)

    def test_alt_c_presses_cancel_and_the_channel_label_shows_no_hot_letter(self):
        t = start(self, z273_image(rx=PROGRAMMED))
        open_entry(t, SCAN_A_COL, 1)
        wait_dialog(t, 1)
        # Cancel comes first in the dialog and keeps C; the label is drawn plain.
        row, col = next((r, m.start()) for r, line in enumerate(t.screen()) if r > 0
                        for m in re.finditer(r"\bChannel\b", line))
        styles = t.styles(row)
        self.assertEqual(styles[col], styles[col + 1], "the C of Channel is drawn as a hot letter")
        cancel_col, cancel_row = t.find("Cancel")
        cancel = t.styles(cancel_row)
        self.assertNotEqual(cancel[cancel_col], cancel[cancel_col + 1])
        # Alt-C is Cancel's: what was typed into the line is not stored.
        t.press("Tab", "Tab", "Tab", "Tab")
        fill(t, "5")
        t.press("M-c")
        t.wait_gone(SCAN_DIALOG_MARK)
        settle(t)
        self.assertEqual(scan_row(t, 1, SCAN_A_TEXT), "1")
        self.assertEqual(t.marker(), " ")

    def test_channels_that_are_not_programmed_are_refused(self):
        t = start(self, z273_image(rx=PROGRAMMED))
        for text in ("7", "80", "x"):
            with self.subTest(text=text):
                open_entry(t, SCAN_A_COL, 1)
                wait_dialog(t, 1)
                type_entry(t, text)
                refused(t, NOT_PROGRAMMED)
                settle(t)
                t.assert_not_on_screen(SCAN_DIALOG_MARK)
                wait_scan_row(t, 1, SCAN_A_TEXT, "1")
        self.assertEqual(t.marker(), " ")

    def test_filling_in_order_and_emptying_from_the_end(self):
        t = start(self, z273_image(rx=PROGRAMMED))
        open_entry(t, SCAN_A_COL, 1)
        wait_dialog(t, 1)
        type_entry(t, "5", key="M-n")        # Next stores the entry and opens the next one
        wait_dialog(t, 2)
        wait_scan_row(t, 1, SCAN_A_TEXT, "1        5")
        t.wait_marker("*")
        type_entry(t, "79")
        t.wait_gone(SCAN_DIALOG_MARK)
        wait_scan_row(t, 2, SCAN_A_TEXT, "2        79")

        open_entry(t, SCAN_A_COL, 1)
        wait_dialog(t, 1)
        type_entry(t, "")
        refused(t, CANNOT_DELETE)
        wait_scan_row(t, 1, SCAN_A_TEXT, "1        5")

        for entry in (2, 1):
            open_entry(t, SCAN_A_COL, entry)
            wait_dialog(t, entry)
            type_entry(t, "")
            t.wait_gone(SCAN_DIALOG_MARK)
            wait_scan_row(t, entry, SCAN_A_TEXT, str(entry))
        settle(t)
        t.assert_not_on_screen(CANNOT_DELETE)

    def test_list_b_fills_like_list_a(self):
        t = start(self, z273_image(rx=PROGRAMMED))
        enter_entry(t, SCAN_B_COL, 1, "3")
        wait_scan_row(t, 1, SCAN_B_TEXT, "1        3")
        wait_scan_row(t, 1, SCAN_A_TEXT, "1")


class ScanTyping(unittest.TestCase):
    def test_typing_into_the_entry_replaces_its_channel(self):
        t = start(self, z273_image(rx=PROGRAMMED, scan_a=[5]))
        open_entry(t, SCAN_A_COL, 1)
        wait_dialog(t, 1)
        t.press("Tab", "Tab", "Tab", "Tab")   # to the line, which shows 5
        t.type("3")
        t.press("Enter")
        t.wait_gone(SCAN_DIALOG_MARK)
        wait_scan_row(t, 1, SCAN_A_TEXT, "1        3")
        settle(t)
        t.assert_not_on_screen("Incorrect Program Channel")
        t.wait_marker("*")


class ScanEnds(unittest.TestCase):
    def test_the_last_entry_can_be_emptied_and_next_stops_there(self):
        t = start(self, z273_image(rx=PROGRAMMED, scan_a=[5] * 64))
        t.click(SCAN_A_COL, SCAN_ROW0)          # focus list A on entry 1
        t.press("End", "Enter")
        wait_dialog(t, 64)
        t.press("Escape")
        t.wait_gone(SCAN_DIALOG_MARK)
        t.press("Up", "Enter")
        wait_dialog(t, 63)
        type_entry(t, "")
        refused(t, CANNOT_DELETE)
        t.press("Down", "Enter")
        wait_dialog(t, 64)
        type_entry(t, "", key="M-n")            # emptied; Next has no entry to go on to
        t.wait_gone(SCAN_DIALOG_MARK)
        settle(t)
        t.assert_not_on_screen(SCAN_DIALOG_MARK)
        wait_scan_row(t, 64, SCAN_A_TEXT, "64", top=57)
        wait_scan_row(t, 63, SCAN_A_TEXT, "63       5", top=57)
        t.wait_marker("*")

    def test_previous_on_the_first_entry_does_nothing(self):
        t = start(self, z273_image(rx=PROGRAMMED, scan_a=[5, 3]))
        open_entry(t, SCAN_A_COL, 2)
        wait_dialog(t, 2)
        t.press("M-p")
        wait_dialog(t, 1)
        t.press("M-p")
        t.wait_gone(SCAN_DIALOG_MARK)
        settle(t)
        t.assert_not_on_screen(SCAN_DIALOG_MARK)
        self.assertEqual(t.marker(), " ")


class Rt85Lists(unittest.TestCase):
    def test_list_a_opens_31_entries_and_list_b_ignores_input(self):
        t = start(self, rt85_image(rx={2: 70.0}, scan_a=[2] * 32))
        t.click(SCAN_A_COL, SCAN_ROW0)
        t.press("End", "Enter")                 # entry 64 does not open
        settle(t)
        t.assert_not_on_screen(SCAN_DIALOG_MARK)
        t.press("Home", *["Down"] * 30, "Enter")
        wait_dialog(t, 31)
        t.press("M-n")                          # entry 31 is the last one that opens
        t.wait_gone(SCAN_DIALOG_MARK)
        settle(t)
        t.assert_not_on_screen(SCAN_DIALOG_MARK)

        open_entry(t, SCAN_B_COL, 1)
        t.press("End", "Enter")
        settle(t)
        t.assert_not_on_screen(SCAN_DIALOG_MARK)
        wait_scan_row(t, 1, SCAN_B_TEXT, "1")
        self.assertEqual(t.marker(), " ")

    def test_entries_fill_out_of_order_and_empty_from_the_end(self):
        t = start(self, rt85_image(rx={2: 70.0}))
        enter_entry(t, SCAN_A_COL, 3, "2")
        wait_scan_row(t, 3, SCAN_A_TEXT, "3        2")
        enter_entry(t, SCAN_A_COL, 3, "")
        wait_scan_row(t, 3, SCAN_A_TEXT, "3")


class ScanPersistence(unittest.TestCase):
    def test_saved_and_reopened_image_gives_the_entries_back(self):
        first = start(self, z273_image(rx=PROGRAMMED))
        for col, channel in ((SCAN_A_COL, "5"), (SCAN_B_COL, "79")):
            enter_entry(first, col, 1, channel)
        second = save_and_reopen(self, first)
        wait_scan_row(second, 1, SCAN_A_TEXT, "1        5")
        wait_scan_row(second, 1, SCAN_B_TEXT, "1        79")
        wait_scan_row(second, 2, SCAN_A_TEXT, "2")


if __name__ == "__main__":
    unittest.main()
