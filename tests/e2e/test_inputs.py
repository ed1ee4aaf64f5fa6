"""Numeric input lines and history lists, in the channel dialog."""

import unittest

from harness import Tarvo

HISTORY_BUTTON = "\u2590\u2193\u258c"


def channel_fields(t):
    """RX Freq, RX Aux, TX Freq and TX Aux as the open channel dialog shows them."""
    col, row = t.find("Chan   RX Freq        RX Aux")
    parts = t.row(row + 1).split(HISTORY_BUTTON)
    rx_freq = parts[0].split("\u2502")[-1].split()[-1]
    return [rx_freq] + [p.split("\u2502")[0].strip() for p in parts[1:4]]


def rx_aux(t):
    return channel_fields(t)[1]


def open_channel(t):
    t.press("Enter")
    t.wait_for("Channel Settings")


class NumericLines(unittest.TestCase):
    def typed(self, keys, expected):
        with Tarvo() as t:
            t.dismiss_about()
            open_channel(t)
            for key in keys:
                t.press(key)
            t.press("Tab")  # handled after every key before it
            t.wait_until(lambda s: rx_aux(t) == expected, "RX Aux %r" % expected)

    def test_typing_replaces_the_selected_text(self):
        self.typed(list("67"), "67")

    def test_cursor_key_keeps_the_text(self):
        self.typed(["End", "5"], "05")

    def test_letters_and_spaces_are_refused(self):
        self.typed(list("1a b2"), "12")

    def test_minus_only_in_front(self):
        self.typed(list("-5") + ["Home", "-", "End", "-"], "-5")

    def test_minus_put_in_front_later(self):
        self.typed(list("23") + ["Home", "-"], "-23")

    def test_one_point_only(self):
        self.typed(list("88.5.1"), "88.51")

    def test_at_most_seven_characters(self):
        self.typed(list("123.456789"), "123.456")

    def test_ctrl_y_does_not_clear(self):
        self.typed(list("12") + ["C-y"], "12")

    def test_backspace_removes_the_selected_text(self):
        self.typed(["BSpace", "7"], "7")

    def test_stored_values_come_back(self):
        with Tarvo() as t:
            t.dismiss_about()
            t.edit_channel0("-23", rx_freq="30.125", tx_freq="30.5")
            open_channel(t)
            self.assertEqual(channel_fields(t), ["30.125", "-23", "30.5", "0"])


class History(unittest.TestCase):
    def test_down_lists_earlier_entries(self):
        with Tarvo() as t:
            t.dismiss_about()
            for value in ("67", "88.5"):
                t.edit_channel0(value, rx_freq="30.5")   # an aux needs a receive frequency
            open_channel(t)
            t.press("Down")
            t.wait_until(lambda s: "\u2502 88.5" in s and "\u2502 67" in s, "the history list")
            t.press("Down")
            t.press("Enter")
            t.press("Tab")
            t.wait_until(lambda s: rx_aux(t) == "67", "the picked entry")

    def test_escape_leaves_the_text(self):
        with Tarvo() as t:
            t.dismiss_about()
            t.edit_channel0("67", rx_freq="30.5")
            open_channel(t)
            t.type("71.9")
            t.press("Down")
            t.wait_for("\u2502 67")
            t.press("Escape")
            t.wait_gone("\u2502 67 ")
            t.assert_on_screen("Channel Settings")
            self.assertEqual(rx_aux(t), "71.9")


if __name__ == "__main__":
    unittest.main()
