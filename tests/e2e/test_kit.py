"""The program's window kit as the operator meets it: which window is active after dialogs and
message boxes, Alt with a digit, the changed marker around a save, and a dialog run twice."""

import re
import unittest

from harness import BUILD, Tarvo, image
from programmer import Unit, choose_file, eprom_menu, past_about_box

# Each desktop window's title as its top frame row shows it.
TITLES = {
    "Scan A": "─ Scan A ─",
    "Scan B": "─ Scan B ─",
    "Options": "─ Options ─",
    "Program Channels": "─ Program Channels ─",
    "Channels": "─ Channels ─",
}
# What Enter in each list window opens: it shows that the window has the keyboard.
ENTER_OPENS = {
    "Program Channels": "Channel Settings",
    "Scan A": "Scan   Channel",
}
BAND_DIALOG = "Frequency Band"
MISSING_FILE_BOX = "Problem opening file"


def drawn_active(t, name):
    """An inactive window's title has its frame's colours; the active one's differs."""
    col, row = t.find(TITLES[name])
    styles = t.styles(row)
    return styles[col + 2] != styles[col]


def active_window(t):
    """The one window whose title is drawn active, or None when none or several are."""
    active = [name for name in TITLES if drawn_active(t, name)]
    return active[0] if len(active) == 1 else None


def wait_active(t, name):
    t.wait_until(lambda _: active_window(t) == name, "%s drawn as the active window" % name)


def assert_has_keyboard(t, name):
    """Enter reaches the window's list: its edit dialog opens (and is closed again)."""
    opened = ENTER_OPENS[name]
    t.assert_not_on_screen(opened)
    t.press("Enter")
    t.wait_for(opened)
    t.press("Escape")
    t.wait_gone(opened)
    wait_active(t, name)


def open_band_dialog(t):
    t.press("M-c")
    t.wait_for("Center Frequency")
    t.press("b")
    t.wait_for(BAND_DIALOG)


def marked_bands(t):
    return [int(code) for code in re.findall(r"\(•\) Band Code (\d)", t.text())]


def missing_file_box(t):
    t.press("F3")
    t.wait_for("Open a File")
    t.type("missing.dat")
    t.press("Enter")
    t.wait_for(MISSING_FILE_BOX)


# ---- ways of opening a modal run and ending it ----

def about_box(t):
    pass  # the start-up About box, already closed


def channel_dialog(t):
    t.press("Enter")
    t.wait_for("Channel Settings")
    t.press("Escape")
    t.wait_gone("Channel Settings")


def file_dialog(t):
    t.press("F3")
    t.wait_for("Open a File")
    t.press("Escape")
    t.wait_gone("Open a File")


def message_box(t):
    missing_file_box(t)
    t.press("Enter")
    t.wait_gone(MISSING_FILE_BOX)


def refusal_after_a_dialog(t):
    t.press("Enter")
    t.wait_for("Channel Settings")
    t.type("5")  # not an auxiliary code of the band
    t.press("Enter")
    t.wait_for("Incorrect RX Auxilary Code")
    t.press("Enter")
    t.wait_gone("Incorrect RX Auxilary Code")
    t.wait_for("Channel Settings")  # back for a correction
    t.press("Escape")
    t.wait_gone("Channel Settings")


def band_dialog(t):
    open_band_dialog(t)
    t.press("Escape")
    t.wait_gone(BAND_DIALOG)


class ActiveWindowAfterModalRuns(unittest.TestCase):
    RUNS = [about_box, channel_dialog, file_dialog, message_box, refusal_after_a_dialog,
            band_dialog]

    def test_the_window_below_is_active_again_and_has_the_keyboard(self):
        for run in self.RUNS:
            with self.subTest(run=run.__name__), Tarvo() as t:
                t.dismiss_about()
                run(t)
                wait_active(t, "Program Channels")
                assert_has_keyboard(t, "Program Channels")

    def test_the_window_in_use_comes_back_not_the_first_one(self):
        for run in (file_dialog, message_box, band_dialog):
            with self.subTest(run=run.__name__), Tarvo() as t:
                t.dismiss_about()
                t.press("F6")
                wait_active(t, "Scan A")
                run(t)
                wait_active(t, "Scan A")
                assert_has_keyboard(t, "Scan A")


class AltDigit(unittest.TestCase):
    def test_in_a_dialog_it_presses_the_hot_digit_and_switches_no_window(self):
        with Tarvo() as t:
            t.dismiss_about()
            open_band_dialog(t)
            for digit in (2, 4, 1, 3, 0):
                with self.subTest(digit=digit):
                    t.press("M-%d" % digit)
                    t.wait_until(lambda _: marked_bands(t) == [digit], "band %d marked" % digit)
                    t.assert_on_screen(BAND_DIALOG)
            t.press("Escape")
            t.wait_gone(BAND_DIALOG)
            wait_active(t, "Program Channels")

    def test_in_a_message_box_it_does_nothing(self):
        with Tarvo() as t:
            t.dismiss_about()
            missing_file_box(t)
            for digit in range(1, 6):
                t.press("M-%d" % digit)
            t.press("Enter")  # would go to another window if one had been switched to
            t.wait_gone(MISSING_FILE_BOX)
            wait_active(t, "Program Channels")
            assert_has_keyboard(t, "Program Channels")

    def test_at_the_desktop_it_switches_no_window(self):
        with Tarvo() as t:
            t.dismiss_about()
            wait_active(t, "Program Channels")
            for digit in range(1, 10):
                with self.subTest(digit=digit):
                    t.press("M-%d" % digit)
                    t.help_probe()  # keys run in order: the digit has been handled by now
                    wait_active(t, "Program Channels")
            assert_has_keyboard(t, "Program Channels")


class ChangedMarkerAroundSave(unittest.TestCase):
    def test_the_marker_is_clear_while_the_saved_box_is_up(self):
        with Tarvo(args=["cur.dat"], files={"cur.dat": image(0x55)}) as t:
            t.dismiss_about()
            t.edit_channel0("67", rx_freq="30.5", tx_freq="30.5")
            t.wait_marker("*")
            t.press("F2")
            t.wait_for("Saved!")
            t.wait_marker(" ")
            t.assert_on_screen("Saved!")
            t.press("Enter")
            t.wait_gone("Saved!")
            self.assertEqual(t.marker(), " ")
            t.press("M-x")
            self.assertEqual(t.wait_exit(), 0)  # nothing unsaved: no question


class DialogRunTwice(unittest.TestCase):
    def test_the_communications_dialog_shows_its_controls_and_takes_keys_in_its_second_exchange(self):
        # A read sets the type in a first exchange and reads in a second one, in one dialog.
        unit = Unit(chip=image(0x5A))
        self.addCleanup(unit.close)
        t = Tarvo(env=unit.env())
        self.addCleanup(t.close)
        past_about_box(t)
        eprom_menu(t, "r")
        choose_file(t, "Save Eprom Data To File", "read.dat")
        screen = t.wait_until(lambda s: re.search(r"\b([1-9]\d*) bytes read of 2048", s),
                              "the read under way")
        for text in ("READ In Progress", "Press ESC or CANCEL to Exit Communications", "Cancel"):
            self.assertIn(text, screen)
        # The keyboard is the dialog's again: ESC cuts the read short.
        t.press("Escape")
        t.wait_for("Problem Reading EPROM")


class EscapeOnABusyMachine(unittest.TestCase):
    SLOW_CLOCK = BUILD / "tests" / "libslowclock.so"
    ROUNDS = 12

    def test_every_escape_closes_its_dialog_when_the_clock_is_slow_to_read(self):
        # Each clock reading takes 1.5 ms: the key timeout often runs out in the middle of an
        # event-loop pass, where a lone ESC used to be thrown away.
        with Tarvo(env={"LD_PRELOAD": str(self.SLOW_CLOCK)}) as t:
            t.dismiss_about()
            for round_no in range(self.ROUNDS):
                with self.subTest(round=round_no):
                    opened = ("Open a File", "Channel Settings")[round_no % 2]
                    t.press("F3" if round_no % 2 == 0 else "Enter")
                    t.wait_for(opened)
                    t.press("Escape")
                    t.wait_gone(opened)


if __name__ == "__main__":
    unittest.main()
