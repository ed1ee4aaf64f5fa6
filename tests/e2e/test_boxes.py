"""Message boxes on the real screen: a box is never wider or taller than the terminal, whatever
its text holds (long problem lines, a list without end, bytes that are no UTF-8, a long path)."""

import os
import unittest

from eprom_kit import READ_TITLE, TIME_OUT_WAIT, EpromCase, patterned
from listkit import start, z273_image
from programmer import eprom_menu
from test_plans import import_plan

ELLIPSIS = "\u2026"
# A cell of 78 characters with a blank in it: its problem line takes 120 columns.
LONG_MODE = "w" * 50 + " " + "v" * 27


def long_problem_plan(count):
    rows = "".join("%d,146.52,%s\n" % (channel, LONG_MODE) for channel in range(5, 5 + count))
    return "Location,Frequency,Mode\n" + rows


def problem_line(name, line):
    return '%s:%d: Mode "%s": the radio has FM only' % (name, line, LONG_MODE)


def box_around(t, text):
    """(left, top, right, bottom) of the frame around the text, in screen columns and rows;
    fails unless all four corners are on the screen."""
    found = t.find(text)
    if found is None:
        raise AssertionError("%r not on the screen:\n%s" % (text, t.text()))
    col, row = found
    screen = t.screen()
    left = screen[row].rfind("\u2502", 0, col)
    top = row
    while top > 0 and screen[top][left] != "\u250c":
        top -= 1
    bottom = row
    while bottom < len(screen) - 1 and screen[bottom][left] != "\u2514":
        bottom += 1
    right = screen[top].find("\u2510", left)
    corners = (screen[top][left], screen[top][right] if right >= 0 else "",
               screen[bottom][left], screen[bottom][right] if right >= 0 else "")
    if corners != ("\u250c", "\u2510", "\u2514", "\u2518"):
        raise AssertionError("no whole frame around %r:\n%s" % (text, t.text()))
    return left, top, right, bottom


class LongTexts(unittest.TestCase):
    def assert_centred_and_whole(self, t, text):
        left, top, right, bottom = box_around(t, text)
        self.assertLessEqual(abs(left - (t.width - 1 - right)), 1, t.text())
        # Menu bar and status line stay free.
        self.assertGreater(top, 0)
        self.assertLess(bottom, t.height - 1)
        return left, right

    def test_problem_lines_wider_than_the_screen_wrap_inside_the_box(self):
        t = start(self, z273_image())
        t.write("PLAN.csv", long_problem_plan(7))
        import_plan(t, "PLAN.csv")
        t.wait_for("... and 2 more")
        # The start of each problem, the file and line, is in the box; the rest of the line
        # follows on the next row.
        left, right = self.assert_centred_and_whole(t, "PLAN.csv:2:")
        for line in range(2, 7):
            col, row = t.find("PLAN.csv:%d: Mode" % line)
            self.assertGreater(col, left)
            self.assertIn('v' * 27 + '": the radio has FM only', t.row(row + 1))
        t.assert_not_on_screen("PLAN.csv:7:")
        t.press("Enter")
        t.wait_gone("... and 2 more")
        t.assert_not_on_screen("PLAN.csv:2:")

    def test_a_larger_screen_gives_the_box_more_room(self):
        t = start(self, z273_image(), width=132, height=43)
        t.write("PLAN.csv", long_problem_plan(7))
        import_plan(t, "PLAN.csv")
        # Each line whole on one row, the box in the middle of the wider screen.
        t.wait_for(problem_line("PLAN.csv", 2))
        self.assert_centred_and_whole(t, "PLAN.csv:2:")
        t.assert_on_screen(problem_line("PLAN.csv", 6))
        t.assert_on_screen("... and 2 more")
        t.press("Enter")
        t.wait_gone("... and 2 more")

    def test_a_header_of_120_unknown_columns_gives_a_box_that_enter_closes(self):
        t = start(self, z273_image())
        header = "Location,Frequency," + ",".join("Extra%03d" % i for i in range(120))
        t.write("wide.csv", header + "\n5,147.5\n")
        import_plan(t, "wide.csv")
        t.wait_for("Imported 1 channel from wide.csv")
        self.assert_centred_and_whole(t, "Imported 1 channel")
        t.assert_on_screen("wide.csv:1: unknown columns ignored: Extra000, Extra001")
        # The list goes on past the box's last row, which says so.
        t.assert_not_on_screen("Extra119")
        self.assertTrue(any(row.rstrip(" \u2502").endswith(ELLIPSIS) for row in t.screen()), t.text())
        t.press("Enter")
        t.wait_gone("Imported 1 channel")
        t.wait_for("5     147.5000")

    def test_bytes_that_are_no_utf8_show_as_question_marks(self):
        t = start(self, z273_image())
        t.write("bad.csv", b"Location,Frequency,Mode\n5,146.52,\xff\xfeAM\n")
        import_plan(t, "bad.csv")
        t.wait_for('bad.csv:2: Mode "??AM": the radio has FM only')
        self.assert_centred_and_whole(t, "bad.csv:2:")
        t.press("Enter")
        t.wait_gone("bad.csv:2:")

    def test_a_file_name_that_is_no_utf8_is_listed_with_question_marks(self):
        t = start(self, z273_image())
        t.write(os.fsdecode(b"\xff\xfeodd.dat"), z273_image())
        t.press("F3")
        t.wait_for("Open a File")
        # The entry keeps its place in the list, the rest of its name readable.
        t.wait_for("??odd.dat")
        t.press("Escape")
        t.wait_gone("Open a File")


class LongPath(EpromCase):
    def test_a_read_into_a_300_character_path_names_it_cut_in_the_middle(self):
        t = self.start(self.unit(chip=patterned(z273_image(), 3)))
        workdir = os.path.realpath(t.workdir)
        # Folders that make the file's whole path 300 characters; the last one with the file
        # name is too long for a row, so the box shows only the file name after the cut.
        first = "a" * 100
        last = "c" * 80
        middle = "b" * (300 - len(workdir) - len("/%s//%s/read.dat" % (first, last)))
        relative = "%s/%s/%s/read.dat" % (first, middle, last)
        full = os.path.join(workdir, relative)
        self.assertEqual(len(full), 300)
        os.makedirs(os.path.dirname(full))
        eprom_menu(t, "r")
        t.wait_for(READ_TITLE)
        for start_at in range(0, len(relative), 40):
            t.burst(*relative[start_at:start_at + 40])
        t.press("Enter")
        t.wait_gone("Communications", timeout=TIME_OUT_WAIT)
        cut = "/%s/%s/read.dat" % (workdir.split("/")[1], ELLIPSIS)
        t.wait_for("EPROM Read: 2048 bytes into")
        t.assert_on_screen(cut)
        left, top, right, bottom = box_around(t, "EPROM Read: 2048 bytes into")
        self.assertGreater(top, 0)
        t.press("Enter")
        t.wait_gone("EPROM Read: 2048 bytes into")
        self.assertEqual(os.path.getsize(full), 2048)


if __name__ == "__main__":
    unittest.main()
