"""The desktop on terminals of other sizes: the classic 80 x 25 screen as it was, taller and wider
terminals at start and after a live resize, and the notice below 80 x 25 with a dialog open and
unsaved data."""

import pathlib
import re
import unittest

from harness import Tarvo

SCREENS = pathlib.Path(__file__).resolve().parent / "screens"
NOTICE = "Tarvo needs a terminal of at least 80 x 25"
QUESTION = "Data Has Changed.  Save Data Before Quiting?"
OPEN_DIALOG = "Open a File"
FILE_DIALOG_SIZE = (52, 18)


def normalised(capture):
    """A capture with what changes by the minute (clock, date, the heading's default date) masked."""
    capture = re.sub(r"\d\d:\d\d", "hh:mm", capture)
    capture = re.sub(r"[A-Z][a-z]{2} [A-Z][a-z]{2} [ \d]\d \d{4}", "Www Mmm dd yyyy", capture)
    return re.sub(r"Date: \d\d \d\d \d\d", "Date: dd mm yy", capture)


def capture(t):
    """Every cell with its colours and attributes, as tmux has them."""
    return normalised(t._tmux("capture-pane", "-p", "-e", "-t", "tarvo").stdout)


def stored(name):
    return normalised((SCREENS / name).read_text())


def resize(t, width, height):
    t._tmux("resize-window", "-t", "tarvo", "-x", str(width), "-y", str(height))
    t.width, t.height = width, height


def channel_row(screen, channel):
    """The screen row that shows the channel's list row, or None."""
    for number, line in enumerate(screen.split("\n")):
        if re.match(r"│ %d +0 +0 +0 +0 " % channel, line):
            return number
    return None


def status_row(screen):
    rows = [n for n, line in enumerate(screen.split("\n")) if line.startswith(" F1 Help  F2 Save")]
    return rows[0] if len(rows) == 1 else None


class ClassicScreen(unittest.TestCase):
    def test_eighty_by_twenty_five_is_unchanged(self):
        with Tarvo() as t:
            t.wait_for("Version 1.3.1")
            t.wait_until(lambda s: capture(t) == stored("about_80x25.txt"), "the About box as before")
            t.press("Enter")
            t.wait_gone("Version 1.3.1")
            t.wait_until(lambda s: capture(t) == stored("desk_80x25.txt"), "the desktop as before")
            t.press("Enter")
            t.wait_for("Channel Settings")
            t.wait_until(lambda s: capture(t) == stored("channel_dialog_80x25.txt"),
                         "the channel dialog as before")

    def test_back_to_eighty_by_twenty_five_after_a_larger_terminal(self):
        with Tarvo() as t:
            t.dismiss_about()
            resize(t, 132, 43)
            t.wait_until(lambda s: status_row(s) == 42, "the status line on the last row")
            resize(t, 80, 25)
            t.wait_until(lambda s: capture(t) == stored("desk_80x25.txt"), "the desktop as before")


class LargerTerminals(unittest.TestCase):
    def check_layout(self, t, columns, rows, channels_shown, slots_shown):
        def laid_out(s):
            return (status_row(s) == rows - 1 and channel_row(s, channels_shown - 1) is not None
                    and channel_row(s, channels_shown) is None)
        screen = t.wait_until(laid_out, "the status line on the last row, %d channels" % channels_shown)
        top = channel_row(screen, 0)
        self.assertIsNotNone(top, screen)
        self.assertEqual(channel_row(screen, channels_shown - 1), top + channels_shown - 1, screen)
        lines = screen.split("\n")
        # The channel list's bottom frame right below its last row; above its title and header
        # the scan lists' bottom frames, their last slots right above them.
        self.assertTrue(lines[top + channels_shown].startswith("└" + "─" * 58 + "┘"), screen)
        self.assertTrue(lines[top - 3].startswith("└──────────────┘└──────────────┘"), screen)
        self.assertTrue(lines[top - 4].startswith("│ %d " % slots_shown), screen)
        scan_rows = "\n".join(line[:32] for line in lines[:top - 3])
        self.assertNotIn("│ %d " % (slots_shown + 1), scan_rows)
        # The gadgets at the right-hand ends of the top and bottom rows.
        self.assertRegex(lines[0][columns - 44:], r"^Midland Mobile-Z273 +[A-Z][a-z]{2} .{11} \d\d:\d\d$")
        self.assertEqual(len(lines[0]), columns)
        # The overview windows keep their size.
        self.assertIn("┌─── Scan A ───┐┌─── Scan B ───┐┌────────────────── Options ───────────────────┐",
                      lines[1])
        self.assertEqual(lines[11][32:80], "└" + "─" * 46 + "┘")
        self.assertEqual(lines[top - 2][60:80], "┌──── Channels ────┐")
        self.assertEqual(lines[top + 9][60:80], "└" + "─" * 18 + "┘")

    def test_a_larger_terminal_from_the_start(self):
        with Tarvo(width=132, height=43) as t:
            t.dismiss_about()
            self.check_layout(t, 132, 43, channels_shown=18, slots_shown=17)
            # The list pages by the rows it shows.
            t.press("PageDown")
            t.press("Enter")
            t.wait_for("Channel Settings")
            self.assertRegex(t.text(), r"│\s+17\s+0\s")

    def test_a_live_resize_from_eighty_by_twenty_five(self):
        with Tarvo() as t:
            t.dismiss_about()
            for columns, rows, channels, slots in ((132, 43, 18, 17), (120, 40, 17, 15), (200, 60, 27, 25)):
                with self.subTest(size=(columns, rows)):
                    resize(t, columns, rows)
                    self.check_layout(t, columns, rows, channels, slots)


class TooSmall(unittest.TestCase):
    def test_notice_and_alt_x(self):
        with Tarvo() as t:
            t.dismiss_about()
            resize(t, 60, 20)
            screen = t.wait_for(NOTICE)
            lines = screen.split("\n")
            self.assertEqual(lines[9].strip(), NOTICE)
            self.assertEqual(lines[10].strip(), "(this one is 60 x 20)")
            self.assertEqual([n for n, line in enumerate(lines) if line.strip()], [9, 10], screen)
            t.press("M-x")
            self.assertEqual(t.wait_exit(), 0)

    def test_one_line_when_it_fits(self):
        with Tarvo() as t:
            t.dismiss_about()
            resize(t, 79, 25)
            screen = t.wait_for(NOTICE)
            text = NOTICE + " (this one is 79 x 25)"
            self.assertEqual(screen.split("\n")[12], " " * 7 + text + " " * 8)
            resize(t, 80, 24)
            t.wait_for("(this one is 80 x 24)")

    def test_keys_other_than_alt_x_are_not_taken(self):
        with Tarvo() as t:
            t.dismiss_about()
            resize(t, 60, 20)
            t.wait_for(NOTICE)
            for key in ("Down", "Down", "F3", "Enter"):
                t.press(key)
            resize(t, 80, 25)
            t.wait_until(lambda s: capture(t) == stored("desk_80x25.txt"), "the desktop as before")
            t.press("Enter")
            t.wait_for("Channel Settings")
            self.assertRegex(t.text(), r"│\s+0\s+0\s")

    def test_growing_back_with_a_dialog_open(self):
        with Tarvo() as t:
            t.dismiss_about()
            t.edit_channel0("67", rx_freq="30.5")
            channel0 = channel_row_text(t.screen(), "30.5")
            self.assertIsNotNone(channel0)
            t.press("F3")
            t.wait_for("Save First?")
            t.press("n")
            t.wait_for(OPEN_DIALOG)
            resize(t, 60, 20)
            t.wait_for(NOTICE)
            self.assertNotIn(OPEN_DIALOG, t.text())
            resize(t, 120, 40)
            screen = t.wait_for(OPEN_DIALOG)
            self.assertNotIn(NOTICE, screen)
            width, height = FILE_DIALOG_SIZE
            left, top = (120 - width) // 2, 1 + (38 - height) // 2
            lines = screen.split("\n")
            self.assertEqual(lines[top][left], "┌", screen)
            self.assertIn(OPEN_DIALOG, lines[top])
            self.assertEqual(lines[top + height - 1][left + width - 1], "┘", screen)
            t.press("Escape")
            t.wait_gone(OPEN_DIALOG)
            self.assertEqual(channel_row_text(t.screen(), "30.5"), channel0)
            self.assertEqual(t.row(39)[98], "*")

    def test_the_quit_question_shows_over_the_notice(self):
        with Tarvo() as t:
            t.dismiss_about()
            t.edit_channel0("67", rx_freq="30.5")
            resize(t, 60, 20)
            t.wait_for(NOTICE)
            t.press("M-x")
            t.wait_for(QUESTION)
            t.press("Escape")
            t.wait_for(NOTICE)
            self.assertIsNone(t.exit_code())
            t.press("M-x")
            t.wait_for(QUESTION)
            t.press("n")
            self.assertEqual(t.wait_exit(), 0)


def channel_row_text(lines, marker):
    for line in lines:
        if line.startswith("│ 0 ") and marker in line:
            return line[:60]
    return None


if __name__ == "__main__":
    unittest.main()
