"""Keys typed ahead: a whole key sequence sent at once (one send-keys call, so the program reads
it in one go) ends where the same keys sent one by one end, through the About box, menus,
dialogs and message boxes."""

import unittest

from harness import Tarvo, rt85_image

ABOUT = "Version 1.3.1"
CLOCK = slice(75, 80)


def screen_state(t):
    """Every row's text and colours, the clock's columns left out (it may tick in between)."""
    rows = []
    for number, text in enumerate(t.screen()):
        styles = t.styles(number)
        if number == 0:
            text = text[:CLOCK.start] + text[CLOCK.stop:]
            styles = styles[:CLOCK.start] + styles[CLOCK.stop:]
        rows.append((text, tuple(styles)))
    return rows


# Each sequence starts at the About box of a fresh start.
SEQUENCES = {
    # File menu, the file dialog, its "Problem opening file" box, the file dialog again, then
    # the next window.
    "menu, file dialog, message box": (
        ["Enter", "M-f", "o", *"missing.dat", "Enter", "Enter", "F3", *"img.dat", "Enter", "F6"]),
    # The channel dialog, a refused value with its message box, back in the dialog.
    "dialog, refusal, dialog again": (
        ["Enter", "Enter", "5", "Enter", "Enter", "Tab", "Tab", "7"]),
    # Save with no current file goes on to Save As; the name typed ahead is its answer, and the
    # Enter after it closes the "Saved!" box.
    "save falling through to save as": (
        ["Enter", "F2", *"new.dat", "Enter", "Enter"]),
}


class TypedAhead(unittest.TestCase):
    def run_keys(self, send):
        """The program at its About box, send(t), then the end state."""
        t = Tarvo(files={"img.dat": rt85_image()})
        self.addCleanup(t.close)
        t.wait_for(ABOUT)
        send(t)
        # Keys are handled in order: by the time help shows, everything before it was.
        t.help_probe()
        return t, screen_state(t)

    def test_a_burst_ends_where_the_keys_one_by_one_end(self):
        for name, keys in SEQUENCES.items():
            with self.subTest(sequence=name):
                slow, one_by_one = self.run_keys(lambda t: t.press(*keys))
                fast, at_once = self.run_keys(lambda t: t.burst(*keys))
                self.assertEqual(at_once, one_by_one, "\n" + fast.text())
                self.assertEqual(sorted(p.name for p in fast.workdir.iterdir()),
                                 sorted(p.name for p in slow.workdir.iterdir()))

    def test_a_key_split_across_reads_survives_the_dialog_that_opens_in_between(self):
        # Alt-O and h open the heading dialog; the Left key after them comes in two parts, the
        # first in the same read as the keys that open the dialog.
        def split(t):
            t.press("Enter")
            t.wait_gone(ABOUT)
            t.raw(b"\x1boh\x1b[")
            t.raw(b"D")

        _, one_by_one = self.run_keys(lambda t: t.press("Enter", "M-o", "h", "Left"))
        t, in_parts = self.run_keys(split)
        self.assertEqual(in_parts, one_by_one, "\n" + t.text())

    def test_alt_x_right_after_the_enter_that_closes_the_about_box_quits(self):
        with Tarvo() as t:
            t.wait_for(ABOUT)
            t.burst("Enter", "M-x")
            self.assertEqual(t.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
