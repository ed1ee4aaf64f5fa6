"""The keys the views claim (Home, End, PgUp, PgDn, the arrows, F1 to F10) on every common
terminal type: tmux sends its own sequences whatever TERM says, and each terminal description
knows only some of them."""

import unittest

from harness import Tarvo
from listkit import CHANNEL_DIALOG, CHANNEL_VALUES_ROW, dialog_channel
from test_kit import wait_active

TERMS = ["xterm", "xterm-256color", "screen", "tmux-256color", "linux"]

# Each key from where the one before left the channel list's focus (9 rows show).
LIST_WALK = [("End", "79"), ("Home", "0"), ("Down", "1"), ("PageDown", "9"), ("Up", "8"),
             ("PageUp", "0")]
SYSTEM_MENU = "Mouse..."
FILE_MENU = "save As..."


def channel_in_focus(t):
    """Opens the focused channel's dialog, reads its number and closes it again."""
    t.press("Enter")
    t.wait_for(CHANNEL_DIALOG)
    number = dialog_channel(t)
    t.press("Escape")
    t.wait_gone(CHANNEL_DIALOG)
    return number


def opens_and_closes(t, key, shown):
    t.press(key)
    t.wait_for(shown)
    t.press("Escape")
    t.wait_gone(shown)


class KeysOnCommonTerminals(unittest.TestCase):
    def start(self, term):
        t = Tarvo(env={"TERM": term})
        self.addCleanup(t.close)
        t.dismiss_about()
        return t

    def test_list_keys_move_the_channel_list(self):
        for term in TERMS:
            with self.subTest(term=term):
                t = self.start(term)
                for key, channel in LIST_WALK:
                    t.press(key)
                    self.assertEqual(channel_in_focus(t), channel, "after %s" % key)

    def test_function_keys_and_the_arrows_in_the_menu_bar(self):
        for term in TERMS:
            with self.subTest(term=term):
                t = self.start(term)
                opens_and_closes(t, "F3", "Open a File")
                opens_and_closes(t, "F2", "Save File As")  # no current file: Save asks a name
                t.help_probe()                            # F1
                t.press("F10", "Right", "Down")
                t.wait_for(FILE_MENU)
                t.press("Left")
                t.wait_for(SYSTEM_MENU)
                t.assert_not_on_screen(FILE_MENU)
                t.press("Escape")
                t.wait_gone(SYSTEM_MENU)
                t.press("F6")
                wait_active(t, "Scan A")

    def test_unclaimed_function_keys_leave_an_input_line_alone(self):
        for term in TERMS:
            with self.subTest(term=term):
                t = self.start(term)
                t.press("Enter")
                t.wait_for(CHANNEL_DIALOG)
                values = t.row(CHANNEL_VALUES_ROW)
                t.press("F4", "F5", "F7", "F8", "F9")
                t.help_probe()  # keys run in order: the five have been handled by now
                self.assertEqual(t.row(CHANNEL_VALUES_ROW), values)
                t.assert_on_screen(CHANNEL_DIALOG)


if __name__ == "__main__":
    unittest.main()
