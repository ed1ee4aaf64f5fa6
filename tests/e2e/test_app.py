"""The application: start-up screen, command line and exit codes, quitting, help, the
radio-type command rule and the mouse buttons."""

import os
import re
import shutil
import subprocess
import time
import unittest

import harness
from harness import Tarvo

WINDOW_TITLES = ["Scan A", "Scan B", "Options", "Program Channels", "Channels"]
STATUS_LINE = "F1 Help  F2 Save  F3 Load  F6 Next  F10 Menu  Alt-X Exit"
# Texts of help topics that tell which view had the focus when F1 was pressed.
CHANNEL_LIST_TOPIC = "The 80 channels, one per row"
INDEX_TOPIC = "Help Index"


def ctime_date(t):
    text = time.ctime(t)
    return text[0:10] + " " + text[20:24]


class StartUp(unittest.TestCase):
    def test_about_box_over_the_desktop(self):
        with Tarvo() as t:
            screen = t.wait_for("Version 1.3.1")
            for text in ("About", "Tarvo Eprom", "Programmer", "OK"):
                self.assertIn(text, screen)
            t.press("Enter")
            screen = t.wait_gone("Version 1.3.1")
            for title in WINDOW_TITLES:
                self.assertRegex(screen, r"\u2500 %s \u2500" % re.escape(title))

    def test_menu_bar_status_line_and_gadgets(self):
        before = time.time()
        with Tarvo() as t:
            t.dismiss_about()
            after = time.time()
            top, bottom = t.row(0), t.row(24)
            self.assertRegex(top, r"^ \u2261  File  Eprom  Channels  Options ")
            self.assertEqual(top[36:58].rstrip(), "Midland Mobile-Z273")
            self.assertIn(top[59:75].rstrip(), {ctime_date(before), ctime_date(after)})
            self.assertIn(top[75:80], {time.strftime("%H:%M", time.localtime(m))
                                       for m in (before, after, time.time())})
            self.assertTrue(bottom.startswith(" " + STATUS_LINE))
            self.assertEqual(bottom[58], " ")        # nothing unsaved
            self.assertEqual(bottom[60:80].strip(), "")  # no current file

    def test_about_box_shows_once(self):
        with Tarvo() as t:
            t.dismiss_about()
            # Anything typed after it is handled with no About box in the way.
            self.assertIn(CHANNEL_LIST_TOPIC, t.help_probe())
            t.assert_not_on_screen("Version 1.3.1")

    def test_alt_x_quits_with_code_0(self):
        with Tarvo() as t:
            t.dismiss_about()
            t.press("M-x")
            self.assertEqual(t.wait_exit(), 0)

    def test_exit_from_the_file_menu(self):
        with Tarvo() as t:
            t.dismiss_about()
            t.press("M-f")
            t.wait_for("Exit")
            t.press("x")
            self.assertEqual(t.wait_exit(), 0)


class CommandLine(unittest.TestCase):
    def test_accepted_options_change_nothing(self):
        for option in ("-c2", "-C1", "-c1x"):
            with self.subTest(option=option), Tarvo(args=[option]) as t:
                t.dismiss_about()
                self.assertEqual(t.row(24)[60:80].strip(), "")
                t.press("M-x")
                self.assertEqual(t.wait_exit(), 0)

    def test_other_options_end_with_255(self):
        for option in ("-C3", "-X", "-", "-c"):
            with self.subTest(option=option), Tarvo(args=["unit.dat", option]) as t:
                t.wait_for("Invalid command line")
                self.assertIsNone(t.exit_code())
                t.press("Enter")
                self.assertEqual(t.wait_exit(), 255)

    def test_help_and_version_print_on_standard_output(self):
        # No terminal is taken: the answer comes before the screen starts.
        for option, expected in (("--help", "Usage: tarvo"), ("--version", "tarvo 1.3.1")):
            with self.subTest(option=option):
                done = subprocess.run([str(harness.PROGRAM), option], stdin=subprocess.DEVNULL,
                                      capture_output=True, text=True, timeout=10)
                self.assertEqual(done.returncode, 0)
                self.assertTrue(done.stdout.startswith(expected), done.stdout)
                self.assertEqual(done.stderr, "")

    def test_the_last_file_name_wins(self):
        with Tarvo(args=["first.dat", "second.dat"]) as t:
            t.dismiss_about()
            self.assertEqual(t.row(24)[60:80].strip(), "second.dat")

    def test_a_named_file_that_exists_is_loaded(self):
        with Tarvo(args=["rt85.dat"], files={"rt85.dat": harness.rt85_image()}) as t:
            t.dismiss_about()
            self.assertEqual(t.row(0)[36:58].rstrip(), "AWA Mobile-RT85")
            self.assertEqual(t.row(24)[60:80].strip(), "rt85.dat")
            self.assertEqual(t.row(24)[58], " ")

    def test_a_named_file_that_is_missing_is_created_by_save(self):
        with Tarvo(args=["new.dat"]) as t:
            t.dismiss_about()
            t.press("F2")
            t.wait_for("Saved!")
            t.press("Enter")
            t.wait_gone("Saved!")
            self.assertEqual(len(t.read("new.dat")), 2048)

    def test_long_names_show_their_end(self):
        cases = [("a" * 15 + ".dat", "a" * 15 + ".dat"),            # 19: whole
                 ("b" * 16 + ".dat", "....." + "b" * 11 + ".dat")]  # 20: shortened
        for name, shown in cases:
            with self.subTest(name=name), Tarvo(args=[name]) as t:
                t.dismiss_about()
                self.assertEqual(t.row(24)[60:80].rstrip(), shown)


class Quit(unittest.TestCase):
    QUESTION = "Data Has Changed.  Save Data Before Quiting?"

    def unsaved(self, t):
        t.dismiss_about()
        t.edit_channel0("67", rx_freq="30.5")   # an aux needs a receive frequency
        t.wait_marker("*")

    def test_no_question_without_changes(self):
        with Tarvo() as t:
            t.dismiss_about()
            t.press("M-x")
            self.assertEqual(t.wait_exit(), 0)
            self.assertNotIn(self.QUESTION, t.text())

    def test_no_quits_without_saving(self):
        with Tarvo() as t:
            self.unsaved(t)
            t.press("M-x")
            t.wait_for(self.QUESTION)
            t.press("n")
            self.assertEqual(t.wait_exit(), 0)
            self.assertEqual([p.name for p in t.workdir.iterdir()], [])

    def test_cancel_goes_on(self):
        with Tarvo() as t:
            self.unsaved(t)
            t.press("M-x")
            t.wait_for(self.QUESTION)
            t.press("Escape")
            t.wait_gone(self.QUESTION)
            self.assertIsNone(t.exit_code())
            self.assertIn(CHANNEL_LIST_TOPIC, t.help_probe())
            self.assertEqual(t.row(24)[58], "*")
            t.press("M-x")
            t.wait_for(self.QUESTION)

    def test_yes_saves_then_quits(self):
        with Tarvo() as t:
            self.unsaved(t)
            t.press("M-x")
            t.wait_for(self.QUESTION)
            t.press("y")
            t.wait_for("Save File As")
            t.type("kept.dat")
            t.press("Enter")
            t.wait_for("Saved!")
            t.press("Enter")
            self.assertEqual(t.wait_exit(), 0)
            self.assertEqual(len(t.read("kept.dat")), 2048)

    def test_yes_without_a_save_stays(self):
        with Tarvo() as t:
            self.unsaved(t)
            t.press("M-x")
            t.wait_for(self.QUESTION)
            t.press("y")
            t.wait_for("Save File As")
            t.press("Escape")
            t.wait_gone("Save File As")
            self.assertIn(CHANNEL_LIST_TOPIC, t.help_probe())
            self.assertIsNone(t.exit_code())
            self.assertEqual(t.row(24)[58], "*")


class Help(unittest.TestCase):
    def test_topic_of_the_focused_window(self):
        with Tarvo() as t:
            t.dismiss_about()
            screen = t.help_probe()
            self.assertIn("Move with the arrow keys; press Enter or double-click a row", screen)

    def test_topic_of_the_highlighted_menu_entry(self):
        with Tarvo() as t:
            t.dismiss_about()
            t.press("M-f")
            t.wait_for("save As...")
            self.assertIn("Throws the current data away", t.help_probe())

    def test_help_key_inside_help_opens_no_second_window(self):
        with Tarvo() as t:
            t.dismiss_about()
            t.press("F1")
            t.wait_for("\u2500 Help \u2500")
            t.press("F1")
            t.press("Escape")
            t.wait_gone("\u2500 Help \u2500")
            # One Escape closed the only help window; the next F1 opens one again.
            t.assert_not_on_screen(CHANNEL_LIST_TOPIC)
            self.assertIn(CHANNEL_LIST_TOPIC, t.help_probe())

    def test_help_file_of_the_current_directory_first(self):
        local = ".topic 0\nThe local index\n.topic 53\nLocal channel help\n"
        with Tarvo(files={"TARVOHELP.HLP": local}) as t:
            t.dismiss_about()
            self.assertIn("Local channel help", t.help_probe())

    def test_context_without_topic_shows_the_index(self):
        with Tarvo(files={"TARVOHELP.HLP": ".topic 0\nThe local index\n"}) as t:
            t.dismiss_about()
            self.assertIn("The local index", t.help_probe())

    def test_missing_help_file(self):
        # A copy of the program with no help file beside it, run where there is none.
        with Tarvo(start=False) as t:
            bin_dir = t.workdir / "bin"
            bin_dir.mkdir()
            shutil.copy2(harness.PROGRAM, bin_dir / "tarvo")
            t.program = bin_dir / "tarvo"
            t.start()
            t.dismiss_about()
            t.press("F1")
            t.wait_for("Could not open help file")
            t.press("Enter")
            t.wait_gone("Could not open help file")
            t.assert_not_on_screen("\u2500 Help \u2500")
            t.press("M-x")
            self.assertEqual(t.wait_exit(), 0)


def style_of(t, text):
    position = t.find(text)
    if position is None:
        raise AssertionError("%r not on screen:\n%s" % (text, t.text()))
    col, row = position
    return t.styles(row)[col + 1]


class RadioTypeRule(unittest.TestCase):
    # The first entry of each group may be the highlighted one when the menu opens.
    RT85_ONLY = ("TX Carrier", "Scan Interval")
    Z273_ONLY = ("Function Codes 2", "Heading Input")

    def options_menu_styles(self, t):
        t.press("M-o")
        t.wait_for("Scan Interval")
        styles = {name: style_of(t, name) for name in self.RT85_ONLY + self.Z273_ONLY}
        t.press("Escape")
        t.wait_gone("Scan Interval")
        return styles

    def assert_enabled(self, styles, enabled, disabled):
        for a in enabled:
            for b in disabled:
                self.assertNotEqual(styles[a], styles[b], (a, b))
        for group in (enabled, disabled):
            self.assertEqual(len({styles[name] for name in group}), 1, group)

    def test_start_up_is_z273(self):
        with Tarvo() as t:
            t.dismiss_about()
            self.assert_enabled(self.options_menu_styles(t), self.Z273_ONLY, self.RT85_ONLY)

    def test_opening_an_rt85_image_switches_the_commands(self):
        with Tarvo(files={"rt85.dat": harness.rt85_image()}) as t:
            t.dismiss_about()
            z273 = self.options_menu_styles(t)
            t.open_file("rt85.dat")
            t.wait_for("AWA Mobile-RT85")
            rt85 = self.options_menu_styles(t)
            self.assert_enabled(rt85, self.RT85_ONLY, self.Z273_ONLY)
            self.assertEqual(rt85["Heading Input"], z273["Scan Interval"])
            self.assertEqual(rt85["Scan Interval"], z273["Heading Input"])
            # A greyed entry's hot letter runs nothing; an enabled one opens its dialog.
            t.press("M-o")
            t.wait_for("Scan Interval")
            t.press("1")
            self.assertIn(CHANNEL_LIST_TOPIC, t.help_probe())
            t.press("M-o")
            t.wait_for("Scan Interval")
            t.press("r")
            t.wait_for("RT 85 Eprom Options")
            t.press("Escape")
            t.wait_gone("RT 85 Eprom Options")
            t.assert_not_on_screen("This is Unavailable with RT 85 Eprom")


class MouseButtons(unittest.TestCase):
    def about_button(self, t):
        version = t.find("Version 1.3.1")
        for row in range(version[1] + 1, 24):
            col = t.row(row).find(" OK ")
            if col >= 0:
                return col + 2, row
        raise AssertionError("no OK button:\n" + t.text())

    def test_left_click_presses_right_click_does_not(self):
        with Tarvo() as t:
            t.wait_for("Version 1.3.1")
            col, row = self.about_button(t)
            t.right_click(col, row)
            # The About box has no topic of its own: the index shows while it is up.
            self.assertIn(INDEX_TOPIC, t.help_probe())
            t.assert_on_screen("Version 1.3.1")
            t.click(col, row)
            t.wait_gone("Version 1.3.1")

    def assert_only_button_opens_file_menu(self, t, ignored, opening):
        """The ignored press on "File" opens nothing; the opening one opens the menu."""
        col, row = t.find("File")
        ignored(col + 1, row)
        self.assertIn(CHANNEL_LIST_TOPIC, t.help_probe())
        opening(col + 1, row)
        t.wait_for("save As...")

    def test_right_button_opens_no_menu(self):
        with Tarvo() as t:
            t.dismiss_about()
            self.assert_only_button_opens_file_menu(t, t.right_click, t.click)

    def test_right_double_click_edits_no_channel(self):
        with Tarvo() as t:
            t.dismiss_about()
            col, row = t.find(" 2     0 ")
            t.double_click(col + 2, row, button=2)
            self.assertIn(CHANNEL_LIST_TOPIC, t.help_probe())
            t.assert_not_on_screen("Channel Settings")

    @staticmethod
    def tick_reverse_buttons(t, *first_keys):
        """Opens the mouse dialog, presses first_keys, then ticks "Reverse mouse buttons"."""
        t.dismiss_about()
        t.press("M-space")
        t.wait_for("Colours...")
        t.press("m")
        t.wait_for("Reverse mouse buttons")
        for key in first_keys:
            t.press(key)
        t.press("Tab")
        t.press("Space")
        t.wait_for("[X] Reverse mouse buttons")

    def test_reversed_buttons(self):
        with Tarvo() as t:
            self.tick_reverse_buttons(t)
            t.press("Enter")
            t.wait_gone("Mouse options")
            self.assert_only_button_opens_file_menu(t, t.click, t.right_click)

    def test_cancel_keeps_the_buttons(self):
        with Tarvo() as t:
            self.tick_reverse_buttons(t, "Right")
            t.press("Escape")
            t.wait_gone("Mouse options")
            col, row = t.find("File")
            t.click(col + 1, row)
            t.wait_for("save As...")


if __name__ == "__main__":
    unittest.main()
