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


def change_a_channel(t):
    t.edit_channel0("67", rx_freq="147.0125")   # an aux needs a receive frequency
    t.wait_marker("*")


class Refusals(unittest.TestCase):
    def test_the_editor_does_not_open(self):
        cases = (
            ("no file", [], lambda t: None, "A File Must be Loaded First!"),
            ("changed data", [IMAGE], change_a_channel,
             "The Data has Changed.  Save File before continuing!"),
        )
        for name, args, prepare, message in cases:
            with self.subTest(name), Tarvo(args=args, files={IMAGE: z273_image()}) as t:
                t.dismiss_about()
                prepare(t)
                t.press("M-e")
                t.wait_for("Manual Edit")
                t.press("m")
                t.dismiss(message)
                t.assert_not_on_screen(GRID_ANCHOR)


class EditorCase(unittest.TestCase):
    """Starts on a Z-273 image given on the command line and opens the editor."""

    FILES = {}

    def setUp(self):
        self.original = z273_image()
        self.t = Tarvo(args=[IMAGE], files=dict(self.FILES, **{IMAGE: self.original}))
        self.t.dismiss_about()
        self.before_editor()
        self.ed = open_editor(self.t)

    def before_editor(self):
        pass

    def tearDown(self):
        self.t.close()


class CursorAndTyping(EditorCase):
    def test_keys_walk_across_rows_and_pages(self):
        # Each key from where the one before left the cursor; a key that cannot move is
        # proven handled by the moves after it.
        walk = (
            ("End", (0, 15, 15)),
            ("Down", (1, 0, 15)),
            ("Home", (1, 0, 0)),
            ("Left", (0, 15, 15)),
            ("Up", (0, 14, 15)),
            ("PageDown", (1, 14, 15)),
            ("Right", (1, 15, 0)),
            ("PageUp", (0, 15, 0)),
            ("Home", (0, 0, 0)),
            ("Left", (0, 0, 0)),
            ("Up", (0, 0, 0)),
            ("PageUp", (0, 0, 0)),
            ("Down", (0, 1, 0)),
        )
        for key, cursor in walk:
            self.t.press(key)
            self.ed.wait_cursor(cursor)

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


class EditDialog(EditorCase):
    def edit(self, text):
        self.t.wait_for("EDIT")
        self.t.type(text)
        self.t.press("Enter")

    def test_entries_are_stored_and_enter_moves_on(self):
        # Each from where the one before left the cursor: Enter edits the cursor cell and then
        # moves on, a double click edits the clicked cell and the cursor stays on it.
        ed = self.ed
        enter = lambda: self.t.press("Enter")
        cases = (
            ("Enter", lambda: (self.t.press("Right"), enter()), "0001", "3c", (0, 1), "3C", (0, 0, 2)),
            ("one digit", enter, "0002", "5", (0, 2), "05", (0, 0, 3)),
            ("double click", lambda: self.t.double_click(*ed.cell_pos(2, 3)),
             "0023", "7e", (2, 3), "7E", (0, 2, 3)),
        )
        for name, open_dialog, address, entry, cell, shown, cursor in cases:
            with self.subTest(name):
                open_dialog()
                self.t.wait_for("EDIT")
                self.t.assert_on_screen(address)
                self.edit(entry)
                ed.wait_cell(*cell, shown)
                ed.wait_cursor(cursor)

    def test_an_empty_entry_stores_nothing(self):
        ed = self.ed
        self.t.press("Enter")
        self.t.wait_for("EDIT")
        self.t.press("BSpace")
        self.t.press("BSpace")
        self.t.press("Enter")
        self.t.wait_gone("EDIT")
        # Had the entry been taken, the cursor would have moved on before this Right.
        self.t.press("Right")
        ed.wait_cursor((0, 0, 1))
        self.assertEqual(ed.cell(0, 0), "FF")

    def test_escape_and_cancel_store_nothing(self):
        ed = self.ed
        cancel = lambda: click_text(self.t, "Cancel")
        escape = lambda: self.t.press("Escape")
        # The line opens full ("FF"), which a full line must not take as its own key.
        cases = (("Cancel", "34", cancel), ("Escape", "", escape), ("typed, Escape", "12", escape))
        for name, typed, close in cases:
            with self.subTest(name):
                self.t.press("Enter")
                self.t.wait_for("EDIT")
                self.t.type(typed)
                close()
                self.t.wait_gone("EDIT")
                # A stored value would have moved the cursor on before this Right.
                self.t.press("Right")
                ed.wait_cursor((0, 0, 1))
                self.assertEqual(ed.cell(0, 0), "FF")
                self.t.press("Left")
                ed.wait_cursor((0, 0, 0))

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


class Saving(EditorCase):
    FILES = {"other.dat": image(0x00)}

    def before_editor(self):
        self.assertEqual(rx_freq_shown(self.t, 3), "0")

    def setUp(self):
        super().setUp()
        for _ in range(15):
            self.t.press("Right")
        self.t.type("41")
        self.ed.wait_cell(0, 15, "41")

    def tearDown(self):
        self.t.close()

    def expected_image(self, **more):
        edited = bytearray(self.original)
        edited[0x00F] = 0x41
        for name, value in more.items():
            edited[int(name[len("at_"):], 16)] = value
        return bytes(edited)

    def leave_editor(self):
        self.ed.press_button("Cancel")
        self.t.wait_gone(GRID_ANCHOR)

    def test_save_writes_the_copy_and_the_windows_show_it(self):
        # F2 of the status line saves from the editor as its Save button does.
        self.t.press("F2")
        self.t.dismiss("Saved!")
        self.assertEqual(self.t.read(IMAGE), self.expected_image())
        self.t.assert_on_screen(GRID_ANCHOR)
        self.t.type("5a")
        self.ed.wait_cell(1, 0, "5A")
        self.ed.press_button("Save  \u2584")
        self.t.dismiss("Saved!")
        self.assertEqual(self.t.read(IMAGE), self.expected_image(at_0x010=0x5A))
        self.leave_editor()
        self.assertEqual(rx_freq_shown(self.t, 3), rx_freq_of_channel3_low_byte(0x41))

    def test_read_back_applies_the_radio_type_of_the_saved_image(self):
        for _ in range(4):
            self.t.press("PageDown")
        self.ed.wait_cursor((4, 1, 0))
        self.t.type("61")
        self.ed.wait_cell(1, 0, "61")
        self.ed.press_button("Save  \u2584")
        self.t.dismiss("Saved!")
        self.leave_editor()
        self.t.wait_for("AWA Mobile-RT85")
        # The RT 85 option entries are greyed, and their hot letters dead, on a Z-273.
        self.t.press("M-o")
        self.t.wait_for("Scan Interval")
        self.t.press("r")
        self.t.wait_for("RT 85 Eprom Options")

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
        self.t.dismiss("Saved!")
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
    def test_a_save_as_that_cannot_create_the_file_says_so_and_keeps_the_copy(self):
        with Tarvo(args=[IMAGE], files={IMAGE: z273_image()}) as t:
            t.dismiss_about()
            ed = open_editor(t)
            t.type("41")
            ed.wait_cell(0, 0, "41")
            ed.press_button("Save As")
            t.wait_for("Save File As")
            t.type("missing/new.dat")
            t.press("Enter")
            t.dismiss("Problem Opening File")
            t.assert_not_on_screen("Saved!")
            t.assert_not_on_screen("Problem opening file")
            self.assertEqual(ed.cell(0, 0), "41")
            self.assertFalse(t.path("missing").exists())
            self.assertEqual(t.read(IMAGE), z273_image())
            ed.press_button("Cancel")
            t.wait_gone(GRID_ANCHOR)
            self.assertIn(IMAGE, t.row(24))

    def test_a_save_that_cannot_write_says_so_and_keeps_the_copy(self):
        name = "disk/" + IMAGE
        with Tarvo(args=[name], files={name: z273_image()}) as t:
            t.dismiss_about()
            ed = open_editor(t)
            t.type("41")
            ed.wait_cell(0, 0, "41")
            shutil.rmtree(t.path("disk"))
            ed.press_button("Save  \u2584")
            # The file is gone since it was opened: a change on disk, asked about first.
            t.wait_for("File Changed On Disk. Overwrite?")
            t.press("y")
            t.dismiss("Problem Opening File")
            t.assert_not_on_screen("Saved!")
            t.assert_not_on_screen("Problem opening file")
            self.assertEqual(ed.cell(0, 0), "41")
            self.assertFalse(t.path("disk").exists())


if __name__ == "__main__":
    unittest.main()
