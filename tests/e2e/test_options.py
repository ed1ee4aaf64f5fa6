"""Heading, function codes, band, modifier, centre channel, overview windows and RT 85 options,
driven through the program as an operator does."""

import time
import unittest

from harness import DEFAULT_TIMEOUT, Tarvo, image, rt85_image

ABOUT = "Version 1.3.1"
LOSE_DATA = "You Will Lose Current Data. Continue?"
LOSE_ALL_BUT_BAND = "You Will Lose All Data Except Band. Continue?"
RT85_REFUSAL = "This is Unavailable with RT 85 Eprom"

# Screen cells: slot 0 of scan lists A and B, and the values of the "Channels" window.
SCAN_A_ROW = (3, slice(1, 15))
SCAN_B_ROW = (3, slice(17, 31))
BAND_VALUE = (14, slice(62, 70))
MODIFIER_VALUE = (17, slice(62, 70))


def z273_image_with_channel_5():
    """Band 2, no modifier: channel 5 receives on 146.98 MHz and sits in both scan lists."""
    data = bytearray(image(at_0x410=0x02, at_0x0=0x05, at_0x100=0x05))
    # 5 kHz raster above an IF of 21.4 MHz, divider split 64/128, even parity over bits 0-22.
    n = round((146.98 - 21.4) / 0.005)
    v = (n // 64) * 128 + n % 64
    word = ((bin(v).count("1") & 1) << 22) | v
    slot = 4 * 5
    data[slot + 1:slot + 4] = word.to_bytes(3, "big")
    return bytes(data)


def file_stamp(path):
    try:
        st = path.stat()
        return st.st_ino, st.st_mtime_ns, st.st_size
    except FileNotFoundError:
        return None


def wait_for_new_file(t, name, before, size=2048):
    """The file's contents once a save has replaced what `before` stamped."""
    deadline = time.monotonic() + DEFAULT_TIMEOUT
    path = t.path(name)
    while time.monotonic() < deadline:
        stamp = file_stamp(path)
        if stamp is not None and stamp != before and stamp[2] == size:
            return t.read(name)
        time.sleep(0.05)
    raise AssertionError("%s was not written; screen:\n%s" % (name, t.text()))


class Session:
    """The program past its About box, with helpers for the menus used here."""

    def __init__(self, test, **kwargs):
        self.t = Tarvo(**kwargs)
        test.addCleanup(self.t.close)
        self.t.wait_for(ABOUT)
        self.t.press("Enter")
        self.t.wait_gone(ABOUT)

    def menu(self, title_key, last_entry, entry_key, expect):
        self.t.press(title_key)
        self.t.wait_for(last_entry)  # an entry key typed before the menu is open goes elsewhere
        self.t.press(entry_key)
        return self.t.wait_for(expect)

    def options_menu(self, entry_key, expect):
        return self.menu("M-o", "Scan Interval", entry_key, expect)

    def channels_menu(self, entry_key, expect):
        return self.menu("M-c", "Center Frequency", entry_key, expect)

    def choose(self, entry_key, title, choice_key):
        """Opens a dialog of the channels menu, marks a choice by its hot key and presses OK."""
        self.channels_menu(entry_key, title)
        self.t.press(choice_key)
        self.t.press("Enter")

    def answer(self, question, key):
        self.t.wait_for(question)
        self.t.press(key)
        self.t.wait_gone(question)

    def saved(self, name):
        before = file_stamp(self.t.path(name))
        self.t.press("F2")
        return wait_for_new_file(self.t, name, before)

    def overview_double_click(self, word):
        at = self.t.find(word)
        if at is None:
            raise AssertionError("%r not on screen:\n%s" % (word, self.t.text()))
        self.t.double_click(at[0] + 1, at[1])

    def select_heading(self, key, word):
        """Presses a heading's hot key and waits until the heading shows that its button has the
        focus (drawn unlike the plain text "Model:")."""
        col, row = self.t.find(word)
        plain_col, plain_row = self.t.find("Model:")
        plain = self.t.styles(plain_row)[plain_col]
        self.t.press(key)
        self.t.wait_until(lambda _: self.t.styles(row)[col + 1] != plain,
                          "%r to be highlighted" % word)

    def menu_entry_enabled(self, entry):
        """Opens the channels menu and tells whether the entry's hot letter is drawn like that
        of the always enabled "Modifier Codes" (the first entry is the highlighted one)."""
        self.t.press("M-c")
        self.t.wait_for(entry)
        reference = self.t.find("Modifier Codes")
        other = self.t.find(entry)
        enabled = (self.t.styles(reference[1])[reference[0]] ==
                   self.t.styles(other[1])[other[0]])
        self.t.press("Escape")
        self.t.wait_gone(entry)
        return enabled


class Heading(unittest.TestCase):
    def test_model_number_is_stored_in_upper_case(self):
        s = Session(self, args=["new.dat"])  # a new file: the first save creates it
        s.options_menu("h", "EPROM Heading")
        s.t.press("BTab")  # the model number is the last stop of the Tab cycle
        s.t.type("1a2b")
        s.t.press("Enter")
        s.t.wait_for("Model: 1A2B")
        data = s.saved("new.dat")
        self.assertEqual(data[0x5F0:0x5F2], b"\x1a\x2b")
        self.assertEqual(data[0x5FF], 0x07)

    def test_typing_into_a_field_replaces_its_text(self):
        s = Session(self)
        for typed, shown in (("1a2b", "Model: 1A2B"), ("77", "Model: 77")):
            with self.subTest(typed=typed):
                s.options_menu("h", "EPROM Heading")
                s.t.press("BTab")  # the model number, its text selected
                s.t.type(typed)
                s.t.press("Enter")
                s.t.wait_gone("EPROM Heading")
                s.t.wait_for(shown)

    def test_each_bad_character_warns_once_and_the_entry_comes_back_as_typed(self):
        s = Session(self)
        s.options_menu("h", "EPROM Heading")
        s.t.type("1z2q")  # serial number: two bad characters
        s.t.press("Tab")
        s.t.type("g")  # customer 1
        for _ in range(3):
            s.t.press("Tab")  # customer 2, day, month
        s.t.press("End", "BSpace", "BSpace")
        s.t.type("1/")  # a date character that is no digit would spoil the image
        s.t.press("BTab", "BTab", "BTab", "BTab", "BTab")  # back round to the model number
        s.t.type("AB")
        s.t.press("Enter")
        for message in ("Incorrect Serial Number", "Incorrect Serial Number",
                        "Incorrect Customer 1 Number", "Incorrect Date"):
            s.t.wait_for(message)
            s.t.press("Enter")
        s.t.wait_gone("Incorrect Date")
        # The dialog comes back with every text as typed, on the first bad field.
        screen = s.t.wait_for("EPROM Heading")
        for typed in ("AB", "1z2q", " g ", "1/"):
            self.assertIn(typed, screen)
        s.t.press("End")
        s.t.type("0")
        s.t.wait_for("1z2q0")
        s.t.press("Escape")  # Cancel drops the entry
        s.t.wait_gone("EPROM Heading")
        s.t.assert_not_on_screen("Model: AB")
        s.options_menu("h", "EPROM Heading")
        s.t.assert_not_on_screen("1z2q")


class BandAndModifier(unittest.TestCase):
    def setUp(self):
        self.s = Session(self, args=["radio.dat"],
                         files={"radio.dat": z273_image_with_channel_5()})
        self.t = self.s.t
        self.t.wait_for("146.9800")
        self.wait_for_cell(BAND_VALUE, "150 MHz")

    def change_a_function_code(self):
        self.s.options_menu("1", "Radio Functions - Part 1")
        self.t.press("Down")
        self.t.press("Enter")
        self.t.wait_for("TX TOT: 30 Seconds")

    def cell(self, where):
        row, cols = where
        return self.t.row(row)[cols].strip()

    def wait_for_cell(self, where, text):
        row, cols = where
        self.t.wait_until(lambda s: s.split("\n")[row][cols].strip() == text, repr(text))

    def test_band_change_asks_first_and_resets_every_window(self):
        self.change_a_function_code()
        self.s.choose("b", "Frequency Band", "3")
        self.s.answer(LOSE_DATA, "n")
        self.assertEqual(self.cell(BAND_VALUE), "150 MHz")
        self.t.assert_on_screen("146.9800")
        self.t.assert_on_screen("TX TOT: 30 Seconds")

        self.s.choose("b", "Frequency Band", "3")
        self.s.answer(LOSE_DATA, "y")
        self.wait_for_cell(BAND_VALUE, "400 MHz")
        self.t.wait_gone("146.9800")
        self.t.wait_for("TX TOT: No Function")
        self.assertEqual(self.cell(SCAN_A_ROW), "1")
        self.assertEqual(self.cell(SCAN_B_ROW), "1")
        self.t.assert_not_on_screen("radio.dat")  # the data no longer belongs to the file

    def test_unchanged_data_is_reset_without_question(self):
        self.s.choose("b", "Frequency Band", "0")
        self.wait_for_cell(BAND_VALUE, "50 MHz")
        self.t.wait_gone("146.9800")
        self.t.assert_not_on_screen(LOSE_DATA)

    def test_modifier_dialog_and_channels_window_say_the_raster(self):
        self.t.wait_for("Step: 5 kHz")
        self.s.channels_menu("m", "Modifier Codes")
        screen = self.t.wait_for("Modifier Code - E  136-174 MHz  2.5 kHz")
        for line in ("NO Modifier        136-174 MHz  5 kHz",
                     "Modifier Code - B  136-174 MHz  12.5 kHz",
                     "Modifier Code - E  136-174 MHz  2.5 kHz"):
            self.assertIn(line, screen)
        self.t.press("b")
        self.t.press("Enter")
        self.t.wait_for("Step: 12.5 kHz")

    def test_modifier_change_keeps_the_band(self):
        self.change_a_function_code()
        self.s.choose("m", "Modifier Codes", "c")
        self.s.answer(LOSE_ALL_BUT_BAND, "y")
        self.wait_for_cell(MODIFIER_VALUE, "MOD C")
        self.t.wait_gone("146.9800")
        self.assertEqual(self.cell(BAND_VALUE), "150 MHz")


class CentreFrequency(unittest.TestCase):
    def test_entry_is_enabled_only_with_band_2_and_a_modifier(self):
        s = Session(self)
        self.assertFalse(s.menu_entry_enabled("Center Frequency"))
        s.choose("b", "Frequency Band", "2")
        s.t.wait_gone("Frequency Band")
        s.t.wait_for("150 MHz")
        self.assertFalse(s.menu_entry_enabled("Center Frequency"))

        s.choose("m", "Modifier Codes", "a")
        s.t.wait_for("MOD A")
        self.assertTrue(s.menu_entry_enabled("Center Frequency"))
        s.channels_menu("c", "Center Channel")
        s.t.assert_on_screen("RX 146.980MHz    TX 147.150MHz")
        s.t.press("a")
        s.t.press("Enter")
        s.t.wait_for("RX : 146.980")
        s.t.assert_on_screen("TX : 147.150")

        s.choose("m", "Modifier Codes", "n")
        s.answer(LOSE_ALL_BUT_BAND, "y")
        s.t.wait_for("No Mod")
        s.t.wait_for("RX : 0")
        self.assertFalse(s.menu_entry_enabled("Center Frequency"))

    def test_double_click_reaches_the_disabled_command(self):
        s = Session(self)
        s.overview_double_click("CenTer Freq")
        s.t.wait_for("Incorrect Band and/or Modifier Codes")
        s.t.press("Enter")
        s.t.wait_gone("Incorrect Band and/or Modifier Codes")


class OverviewHeadings(unittest.TestCase):
    def test_double_clicks_open_their_dialogs(self):
        cases = [("Heading", "EPROM Heading"), ("Func 1", "Radio Functions - Part 1"),
                 ("Func 2", "Radio Functions - Part 2"), ("Band ", "Frequency Band"),
                 ("Modifier ", "Modifier Codes")]
        s = Session(self)
        for word, title in cases:
            with self.subTest(word=word):
                s.overview_double_click(word)
                s.t.wait_for(title)
                s.t.press("Escape")
                s.t.wait_gone(title)

    def test_label_hot_keys_and_enter_run_their_commands(self):
        s = Session(self)
        model = s.t.find("Model:")
        s.t.click(model[0] + 1, model[1])  # the options window becomes the active one
        for key, word, title in (("1", "Func 1", "Radio Functions - Part 1"),
                                 ("2", "Func 2", "Radio Functions - Part 2"),
                                 ("h", "Heading", "EPROM Heading")):
            with self.subTest(key=key):
                s.select_heading(key, word)
                s.t.press("Enter")
                s.t.wait_for(title)
                s.t.press("Escape")
                s.t.wait_gone(title)

    def test_rt85_refuses_heading_and_function_codes(self):
        s = Session(self, args=["rt.dat"], files={"rt.dat": rt85_image()})
        s.t.wait_for("80 MHz")
        for word in ("Heading", "Func 1", "Func 2"):
            with self.subTest(word=word):
                s.overview_double_click(word)
                s.t.wait_for(RT85_REFUSAL)
                s.t.press("Enter")
                s.t.wait_gone(RT85_REFUSAL)


class Rt85Options(unittest.TestCase):
    def test_dialogs_store_their_bits(self):
        s = Session(self, args=["rt.dat"], files={"rt.dat": rt85_image()})
        s.t.wait_for("80 MHz")
        s.options_menu("t", "RT 85 Eprom TX Carrier")
        s.t.press("Up")  # time out: from "Infintite" round to "210 secs"
        s.t.press("M-c")
        s.t.press("Up")  # carrier release: round to "350 ms"
        s.t.press("Enter")
        s.t.wait_gone("RT 85 Eprom TX Carrier")

        s.options_menu("s", "RT 85 Eprom Scan Interval")
        s.t.press("Up")  # hold timer "7.5 sec"
        s.t.press("M-c")
        s.t.press("Up")  # hold condition "Home Chn Tone Detected"
        s.t.press("M-i")
        s.t.press("Down")  # interval "0.4 sec/ch"
        s.t.press("Enter")
        s.t.wait_gone("RT 85 Eprom Scan Interval")

        s.options_menu("r", "RT 85 Eprom Options")
        s.t.press("Tab", "Tab")  # past Cancel to the check boxes
        s.t.press("Space")  # "CTCSS UNIT"
        s.t.press("Up")
        s.t.press("Space")  # round to "Silent SW Inhibit"
        s.t.press("Enter")
        s.t.wait_gone("RT 85 Eprom Options")

        data = s.saved("rt.dat")
        self.assertEqual(data[0x3F1], 0x41)
        self.assertEqual(data[0x3F2], 0x78)
        self.assertEqual(data[0x3F3], 0x72)

    def test_ok_without_changes_changes_nothing(self):
        s = Session(self, args=["rt.dat"], files={"rt.dat": image(at_0x410=0x61, at_0x3f2=0x35)})
        for key, title in (("r", "RT 85 Eprom Options"), ("t", "RT 85 Eprom TX Carrier"),
                           ("s", "RT 85 Eprom Scan Interval")):
            s.options_menu(key, title)
            s.t.press("Enter")
            s.t.wait_gone(title)
        s.t.press("M-x")  # no unsaved data: no question
        self.assertEqual(s.t.wait_exit(), 0)

    def test_only_the_changed_field_is_replaced(self):
        s = Session(self, args=["rt.dat"], files={"rt.dat": image(at_0x410=0x61, at_0x3f2=0x35)})
        s.options_menu("t", "RT 85 Eprom TX Carrier")
        s.t.press("M-c")
        s.t.press("Down")  # release 3 -> 4: only the high nibble changes
        s.t.press("Enter")
        s.t.wait_gone("RT 85 Eprom TX Carrier")
        self.assertEqual(s.saved("rt.dat")[0x3F2], 0x45)


if __name__ == "__main__":
    unittest.main()
