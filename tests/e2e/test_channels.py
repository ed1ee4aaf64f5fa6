"""The "Program Channels" list and the "Channel Settings" dialog, driven as an operator does."""

import unittest

from listkit import (CHANNEL_DIALOG, channel_row, dialog_channel, dialog_values, fill,
                     open_channel_at, rt85_image, save_and_reopen, settle, start,
                     wait_channel_row, z273_image)

CHANNEL_5_ROW = "5     146.9800     67.00      147.1500      023"


def open_last_channel(t):
    """Focuses the list on channel 0, goes to its end and opens channel 79."""
    t.click(4, 14)
    t.press("End", "Enter")
    t.wait_for(CHANNEL_DIALOG)


def enter_channel(t, rx_freq, rx_aux, tx_freq, tx_aux):
    """Types the four values into the open dialog (focus on RX Aux) and presses OK."""
    fill(t, rx_aux)
    t.press("BTab")            # back past the buttons to RX Freq
    fill(t, rx_freq)
    t.press("Tab")             # RX Aux
    t.press("Tab")
    fill(t, tx_freq)
    t.press("Tab")
    fill(t, tx_aux)
    t.press("Enter")


def start_with_channel_5(test):
    """The program on a band 2 image whose channel 5 was edited to CHANNEL_5_ROW."""
    t = start(test, z273_image())
    open_channel_at(t, 5)
    enter_channel(t, "146.98", "67", "147.15", "23")
    t.wait_for(CHANNEL_5_ROW)
    return t


class ChannelEditing(unittest.TestCase):
    def test_edited_channel_shows_its_row_and_marks_the_data(self):
        t = start(self, z273_image())
        self.assertEqual(t.marker(), " ")
        open_channel_at(t, 5)
        self.assertEqual(dialog_channel(t), "5")
        enter_channel(t, "146.98", "67", "147.15", "23")
        t.wait_for(CHANNEL_5_ROW)
        t.assert_not_on_screen(CHANNEL_DIALOG)
        self.assertEqual(channel_row(t, 5), CHANNEL_5_ROW)
        wait_channel_row(t, 4, "4     0            0          0             0")
        t.wait_marker("*")

    def test_ok_without_a_change_leaves_the_data_unchanged(self):
        t = start(self, z273_image(rx={5: 146.98}))
        open_channel_at(t, 5)
        self.assertEqual(dialog_values(t), ["146.98", "0", "0", "0"])
        t.press("Enter")
        t.wait_gone(CHANNEL_DIALOG)
        settle(t)
        self.assertEqual(t.marker(), " ")
        wait_channel_row(t, 5, "5     146.9800     0          0             0")

    def test_refused_values_reopen_as_typed_on_the_field_at_fault(self):
        cases = [  # field to spoil (order in enter_channel), value, message, the lines that say why
            ("rx_aux", "67.05", "Incorrect RX Auxilary Code", ()),
            ("tx_aux", "24", "Incorrect TX Auxilary Code", ()),
            ("rx_freq", "200", "Incorrect RX Frequency Band",
             ("200.0000 is outside 136-174 MHz:", "nearest 174.0000")),
            ("tx_freq", "146.9812", "Incorrect TX Frequency Band",
             ("146.9812 is not on the 5 kHz steps of 136-174 MHz:", "nearest 146.9800 or 146.9850")),
        ]
        screen_order = ["rx_freq", "rx_aux", "tx_freq", "tx_aux"]
        good = {"rx_freq": "147", "rx_aux": "71.9", "tx_freq": "147.15", "tx_aux": "23"}
        stored = ["146.98", "0", "0", "0"]
        t = start(self, z273_image(rx={5: 146.98}))
        for field, value, message, why in cases:
            with self.subTest(field=field):
                open_channel_at(t, 5)
                typed = dict(good, **{field: value})
                enter_channel(t, typed["rx_freq"], typed["rx_aux"], typed["tx_freq"],
                              typed["tx_aux"])
                screen = t.wait_for(message)
                for line in why:
                    self.assertIn(line, screen)
                t.press("Enter")
                t.wait_gone(message)
                t.wait_for(CHANNEL_DIALOG)
                self.assertEqual(dialog_channel(t), "5")
                as_typed = [typed[f] for f in screen_order]
                t.wait_until(lambda _: dialog_values(t) == as_typed, "the values as typed")
                # The field at fault has the focus: a key typed now lands there.
                t.press("End")
                t.type("9")
                as_typed[screen_order.index(field)] += "9"
                t.wait_until(lambda _: dialog_values(t) == as_typed, "9 in the field at fault")
                t.press("Escape")  # Cancel drops what was typed
                t.wait_gone(CHANNEL_DIALOG)
        open_channel_at(t, 5)
        self.assertEqual(dialog_values(t), stored)
        t.press("Escape")
        t.wait_gone(CHANNEL_DIALOG)
        settle(t)
        wait_channel_row(t, 5, "5     146.9800     0          0             0")
        self.assertEqual(t.marker(), " ")

    def test_only_the_first_failing_value_is_reported(self):
        t = start(self, z273_image())
        open_channel_at(t, 2)
        enter_channel(t, "200", "67.05", "300", "24")
        t.wait_for("Incorrect RX Auxilary Code")
        t.press("Enter")
        t.wait_for(CHANNEL_DIALOG)
        t.press("Escape")
        t.wait_gone(CHANNEL_DIALOG)
        settle(t)
        t.assert_not_on_screen("Incorrect")


    def test_rt85_refusals_name_the_steps_both_rasters_hold(self):
        # Band 1, modifier C: checked on 12.5 kHz steps from 66 MHz, stored as 7.5 kHz steps of
        # the divider, 21.4 MHz above receive and 19.2 MHz below transmit.
        cases = [  # RX, TX, message, the lines that say why
            ("70", "0", "Incorrect RX Frequency Band",
             ("70.00000 is not on the 37.5 kHz steps of 66-88 MHz from 66.01250:", "nearest 69.98750 or 70.02500")),
            ("66.0125", "70.0", "Incorrect TX Frequency Band",
             ("70.00000 is not on the 37.5 kHz steps of 66-88 MHz:", "nearest 69.97500 or 70.01250")),
        ]
        t = start(self, rt85_image())
        for rx, tx, message, why in cases:
            with self.subTest(rx=rx, tx=tx):
                open_channel_at(t, 5)
                enter_channel(t, rx, "0", tx, "0")
                screen = t.wait_for(message)
                for line in why:
                    self.assertIn(line, screen)
                t.press("Enter")
                t.wait_gone(message)
                t.wait_for(CHANNEL_DIALOG)
                t.press("Escape")
                t.wait_gone(CHANNEL_DIALOG)
        # The nearest values named are stored.
        open_channel_at(t, 5)
        enter_channel(t, "70.025", "0", "70.0125", "0")
        wait_channel_row(t, 5, "5     70.02500     0          70.01250      0")


class ChannelRefresh(unittest.TestCase):
    def test_a_new_image_rebuilds_the_rows(self):
        t = start(self, z273_image(rx={5: 146.98}))
        wait_channel_row(t, 5, "5     146.9800     0          0             0")
        t.press("M-f")
        t.wait_for("save As")
        t.press("n")                     # File, New
        wait_channel_row(t, 5, "5     0            0          0             0")


class ChannelHistory(unittest.TestCase):
    def test_each_input_line_offers_what_was_typed_into_it(self):
        t = start_with_channel_5(self)
        open_channel_at(t, 6)
        t.press("BTab")                  # RX Freq, then each line in screen order
        for column, value in enumerate(["146.98", "67", "147.15", "23"]):
            with self.subTest(value=value):
                t.press("Down", "Enter")     # open the line's history, take its newest entry
                t.wait_until(lambda s: dialog_values(t)[column] == value, "picked " + value)
                t.press("Tab")
        t.press("Enter")
        t.wait_gone(CHANNEL_DIALOG)
        wait_channel_row(t, 6, "6     146.9800     67.00      147.1500      023")


class ChannelWalking(unittest.TestCase):
    def test_next_on_79_opens_0_and_previous_on_0_opens_79(self):
        t = start(self, z273_image(rx={0: 150.0, 79: 160.0}))
        open_last_channel(t)
        self.assertEqual(dialog_channel(t), "79")
        self.assertEqual(dialog_values(t)[0], "160")
        t.press("M-n")
        t.wait_until(lambda s: dialog_channel(t) == "0", "channel 0")
        self.assertEqual(dialog_values(t)[0], "150")
        t.press("M-p")
        t.wait_until(lambda s: dialog_channel(t) == "79", "channel 79")
        t.press("M-p")
        t.wait_until(lambda s: dialog_channel(t) == "78", "channel 78")
        t.press("Escape")
        t.wait_gone(CHANNEL_DIALOG)

    def test_next_stores_the_values_and_a_refusal_on_79_reopens_79(self):
        t = start(self, z273_image(rx={79: 146.98}))   # an aux needs a receive frequency
        open_last_channel(t)
        fill(t, "67.05")
        t.press("M-n")
        t.wait_for("Incorrect RX Auxilary Code")
        t.press("Enter")
        t.wait_for(CHANNEL_DIALOG)
        self.assertEqual(dialog_channel(t), "79")
        fill(t, "67")
        t.press("M-n")
        t.wait_until(lambda s: dialog_channel(t) == "0", "channel 0")
        t.press("Escape")
        t.wait_gone(CHANNEL_DIALOG)
        t.press("End")             # the list's focus followed the walk to channel 0
        t.wait_for("79    146.9800     67.00      0             0")


class ChannelPersistence(unittest.TestCase):
    def test_saved_and_reopened_image_gives_the_values_back(self):
        first = start_with_channel_5(self)
        second = save_and_reopen(self, first)
        second.wait_for(CHANNEL_5_ROW)
        wait_channel_row(second, 4, "4     0            0          0             0")


if __name__ == "__main__":
    unittest.main()
