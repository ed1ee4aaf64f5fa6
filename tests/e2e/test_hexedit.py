"""The manual hex editor, driven through the real program."""

import collections
import shutil
import unittest

from harness import Tarvo, image, z273_image

IMAGE = "radio.dat"
GRID_ANCHOR = "Address  0"


def rx_freq_shown(t, channel):
    """The receive frequency that the channel list shows for one of its first channels."""
    pos = t.find("Chan   RX Freq")
    if pos is None:
        raise AssertionError("channel list not on screen:\n%s" % t.text())
    col, row = pos
    fields = t.row(row + 1 + channel)[col:].split()
    if fields[0] != str(channel):
        raise AssertionError("channel %d not in its row:\n%s" % (channel, t.text()))
    return fields[1]


def rx_freq_of_channel3_low_byte(low):
    """Receive frequency of channel 3 on the band 2 / modifier 2 image when the low byte of its
    receive word is low and the other two bytes are blank (0xFF): the word is 0x1FF00 | low,
    the divider is split at 64 (V = N div 64 * 128 + N mod 64), 12.5 kHz steps, 21.4 MHz IF."""
    v = 0x1FF00 | low
    n = (v // 128) * 64 + v % 64
    return ("%.4f" % (n * 12.5 / 1000 + 21.4)).rstrip("0").rstrip(".")


class Editor:
    """The hex editor on screen: cells, row labels and the cursor."""

    def __init__(self, t):
        self.t = t
        t.wait_for(GRID_ANCHOR)
        self.col, self.row = t.find(GRID_ANCHOR)

    def cell_pos(self, row, col):
        return self.col + 9 + 4 * col, self.row + 1 + row

    def cell(self, row, col):
        x, y = self.cell_pos(row, col)
        return self.t.row(y)[x:x + 2]

    def labels(self):
        return [self.t.row(self.row + 1 + r)[self.col:self.col + 4] for r in range(16)]

    def page(self):
        return int(self.labels()[0], 16) // 256

    def cursor(self):
        """(page, row, col) of the one cell drawn unlike all the others."""
        styles = {}
        for r in range(16):
            line = self.t.styles(self.row + 1 + r)
            for c in range(16):
                styles[(r, c)] = line[self.cell_pos(r, c)[0]]
        counts = collections.Counter(styles.values())
        odd = [cell for cell, style in styles.items() if counts[style] == 1]
        if len(odd) != 1:
            raise AssertionError("no single cursor cell: %r\n%s" % (odd, self.t.text()))
        return (self.page(),) + odd[0]

    def wait_cursor(self, expected):
        self.t.wait_until(lambda _: self._cursor_or_none() == expected, "cursor at %r" % (expected,))

    def _cursor_or_none(self):
        try:
            return self.cursor()
        except AssertionError:
            return None

    def wait_cell(self, row, col, text):
        self.t.wait_until(lambda _: self.cell(row, col) == text, "cell %d,%d = %s" % (row, col, text))

    def press_button(self, label, offset=0):
        """Clicks the button; offset moves the click along it (a second click on the very
        same spot soon after the first would count as a double click)."""
        col, row = self.t.find(label)
        self.t.click(col + offset, row)


def start(t):
    t.wait_for("Version")
    t.press("Enter")
    t.wait_gone("Version")


def open_editor(t):
    t.press("M-e")
    t.wait_for("Manual Edit")
    t.press("m")
    return Editor(t)


def click_text(t, text):
    pos = t.find(text)
    if pos is None:
        raise AssertionError("%r not on screen:\n%s" % (text, t.text()))
    t.click(pos[0] + 1, pos[1])


def dismiss(t, text):
    t.wait_for(text)
    t.press("Enter")
    t.wait_gone(text)


class Refusals(unittest.TestCase):
    def test_no_file_loaded(self):
        with Tarvo() as t:
            start(t)
            t.press("M-e")
            t.wait_for("Manual Edit")
            t.press("m")
            dismiss(t, "A File Must be Loaded First!")
            t.assert_not_on_screen(GRID_ANCHOR)


class CursorAndTyping(unittest.TestCase):
    def setUp(self):
        self.t = Tarvo(args=[IMAGE], files={IMAGE: z273_image()})
        start(self.t)
        self.ed = open_editor(self.t)

    def tearDown(self):
        self.t.close()

    def test_typing_runs_on_and_right_crosses_to_the_next_page(self):
        ed = self.ed
        ed.wait_cursor((0, 0, 0))
        for _ in range(15):
            self.t.press("Right")
        ed.wait_cursor((0, 0, 15))
        self.t.type("41")
        ed.wait_cell(0, 15, "41")
        ed.wait_cursor((0, 1, 0))
        self.t.press("End")
        ed.wait_cursor((0, 15, 15))
        self.t.press("Right")
        ed.wait_cursor((1, 0, 0))
        self.assertEqual(ed.labels()[0], "0100")
        self.t.press("Left")
        ed.wait_cursor((0, 15, 15))
        self.assertEqual(ed.cell(0, 15), "41")

    def test_up_from_the_first_row_goes_to_the_previous_page(self):
        ed = self.ed
        for _ in range(3):
            self.t.press("PageDown")
        for _ in range(5):
            self.t.press("Right")
        ed.wait_cursor((3, 0, 5))
        self.t.press("Up")
        ed.wait_cursor((2, 15, 5))

    def test_page_buttons_stop_at_the_first_and_last_page(self):
        ed = self.ed
        ed.press_button("Page Up")
        ed.wait_cursor((0, 0, 0))
        for page in range(1, 8):
            ed.press_button("Page Down", page % 2)
            self.t.wait_until(lambda _, p=page: ed.page() == p, "page %d" % page)
        ed.press_button("Page Down", 2)
        ed.wait_cursor((7, 0, 0))
        self.t.press("PageUp")
        self.t.press("PageUp")
        ed.wait_cursor((5, 0, 0))
        self.assertEqual(ed.labels(), ["05%X0" % r for r in range(16)])

    def test_a_click_moves_the_cursor_and_starts_the_entry_afresh(self):
        ed = self.ed
        self.t.type("4")
        ed.wait_cell(0, 0, "F4")
        self.t.click(*ed.cell_pos(5, 7))
        ed.wait_cursor((0, 5, 7))
        self.t.type("1")
        ed.wait_cell(5, 7, "F1")
        ed.wait_cursor((0, 5, 7))
        self.t.type("2")
        ed.wait_cell(5, 7, "12")
        ed.wait_cursor((0, 5, 8))
        self.assertEqual(ed.cell(0, 0), "F4")

    def test_two_digits_on_the_last_cell_keep_the_cursor_there(self):
        ed = self.ed
        for _ in range(7):
            self.t.press("PageDown")
        self.t.press("End")
        ed.wait_cursor((7, 15, 15))
        self.t.type("a5")
        ed.wait_cell(15, 15, "A5")
        ed.wait_cursor((7, 15, 15))


class EditDialog(unittest.TestCase):
    def setUp(self):
        self.t = Tarvo(args=[IMAGE], files={IMAGE: z273_image()})
        start(self.t)
        self.ed = open_editor(self.t)

    def tearDown(self):
        self.t.close()

    def edit(self, text):
        self.t.wait_for("EDIT")
        self.t.type(text)
        self.t.press("Enter")

    def test_enter_stores_and_moves_on(self):
        ed = self.ed
        self.t.press("Right")
        self.t.press("Enter")
        self.t.wait_for("EDIT")
        self.t.assert_on_screen("0001")
        self.edit("3c")
        ed.wait_cell(0, 1, "3C")
        ed.wait_cursor((0, 0, 2))

    def test_one_digit_is_its_value_and_an_empty_entry_stores_nothing(self):
        ed = self.ed
        self.t.press("Enter")
        self.edit("5")
        ed.wait_cell(0, 0, "05")
        ed.wait_cursor((0, 0, 1))
        self.t.press("Enter")
        self.t.wait_for("EDIT")
        self.t.press("BSpace")
        self.t.press("BSpace")
        self.t.press("Enter")
        self.t.wait_gone("EDIT")
        ed.wait_cursor((0, 0, 1))
        self.assertEqual(ed.cell(0, 1), "FF")

    def test_double_click_edits_the_clicked_cell_and_keeps_the_cursor(self):
        ed = self.ed
        self.t.double_click(*ed.cell_pos(2, 3))
        self.t.wait_for("EDIT")
        self.t.assert_on_screen("0023")
        self.edit("7e")
        ed.wait_cell(2, 3, "7E")
        ed.wait_cursor((0, 2, 3))

    def test_each_bad_character_gets_one_warning_and_nothing_is_stored(self):
        ed = self.ed
        for entry, warnings in (("G1", 1), ("gz", 2)):
            with self.subTest(entry=entry):
                self.t.press("Enter")
                self.edit(entry)
                # The boxes look alike, so each Enter closes one; a box too many stays on
                # screen, a box too few lets an Enter open the edit dialog again, which then
                # takes the Right key below.
                for _ in range(warnings):
                    self.t.wait_for("Incorrect Hex Number")
                    self.t.press("Enter")
                self.t.wait_gone("Incorrect Hex Number")
                self.t.press("Right")
                ed.wait_cursor((0, 0, 1))
                self.t.assert_not_on_screen("EDIT")
                self.assertEqual(ed.cell(0, 0), "FF")
                self.t.press("Left")
                ed.wait_cursor((0, 0, 0))


class Saving(unittest.TestCase):
    def setUp(self):
        self.original = z273_image()
        self.t = Tarvo(args=[IMAGE], files={IMAGE: self.original, "other.dat": image(0x00)})
        start(self.t)
        self.assertEqual(rx_freq_shown(self.t, 3), "0")
        self.ed = open_editor(self.t)
        for _ in range(15):
            self.t.press("Right")
        self.t.type("41")
        self.ed.wait_cell(0, 15, "41")

    def tearDown(self):
        self.t.close()

    def expected_image(self):
        edited = bytearray(self.original)
        edited[0x00F] = 0x41
        return bytes(edited)

    def leave_editor(self):
        self.ed.press_button("Cancel")
        self.t.wait_gone(GRID_ANCHOR)

    def test_save_writes_the_copy_and_the_windows_show_it(self):
        self.ed.press_button("Save  \u2584")
        dismiss(self.t, "Saved!")
        self.assertEqual(self.t.read(IMAGE), self.expected_image())
        self.t.assert_on_screen(GRID_ANCHOR)
        self.leave_editor()
        self.assertEqual(rx_freq_shown(self.t, 3), rx_freq_of_channel3_low_byte(0x41))

    def test_cancel_after_edits_leaves_file_and_model(self):
        self.leave_editor()
        self.assertEqual(self.t.read(IMAGE), self.original)
        self.assertEqual(rx_freq_shown(self.t, 3), "0")
        ed = open_editor(self.t)
        self.assertEqual(ed.cell(0, 15), "FF")

    def test_save_as_a_new_file(self):
        self.ed.press_button("Save As")
        self.t.wait_for("Save File As")
        self.t.type("new.dat")
        self.t.press("Enter")
        dismiss(self.t, "Saved!")
        self.assertEqual(self.t.read("new.dat"), self.expected_image())
        self.assertEqual(self.t.read(IMAGE), self.original)
        self.leave_editor()
        self.assertIn("new.dat", self.t.row(24))
        self.assertEqual(rx_freq_shown(self.t, 3), rx_freq_of_channel3_low_byte(0x41))

    def test_declined_overwrite_changes_nothing(self):
        for answer in ("No", "Escape"):
            with self.subTest(answer=answer):
                self.ed.press_button("Save As")
                self.t.wait_for("Save File As")
                self.t.type("other.dat")
                self.t.press("Enter")
                self.t.wait_for("WARNING: Overwrite Existing File ?")
                if answer == "No":
                    click_text(self.t, " No ")
                else:
                    self.t.press(answer)
                self.t.wait_gone("WARNING: Overwrite Existing File ?")
                self.t.assert_not_on_screen("Saved!")
                self.assertEqual(self.t.read("other.dat"), image(0x00))
                self.assertEqual(self.t.read(IMAGE), self.original)
                self.assertEqual(self.ed.cell(0, 15), "41")
        self.leave_editor()
        self.assertIn(IMAGE, self.t.row(24))
        self.assertEqual(rx_freq_shown(self.t, 3), "0")


class SaveFailure(unittest.TestCase):
    def test_a_save_that_cannot_write_says_so_and_keeps_the_copy(self):
        name = "disk/" + IMAGE
        with Tarvo(args=[name], files={name: z273_image()}) as t:
            start(t)
            ed = open_editor(t)
            t.type("41")
            ed.wait_cell(0, 0, "41")
            shutil.rmtree(t.path("disk"))
            ed.press_button("Save  \u2584")
            dismiss(t, "Problem Opening File")
            t.assert_not_on_screen("Saved!")
            t.assert_not_on_screen("Problem opening file")
            self.assertEqual(ed.cell(0, 0), "41")
            self.assertFalse(t.path("disk").exists())


if __name__ == "__main__":
    unittest.main()
