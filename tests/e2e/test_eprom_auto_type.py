"""Auto (blank check and program), the EPROM type and the com port against the programmer-unit
simulator."""

import unittest

from eprom_kit import (TIME_OUT_WAIT, PROGRAM_TITLE, Z273_TYPE, RT85_TYPE, EpromCase, patterned,
                       error_text)
from harness import Tarvo, image, z273_image
from programmer import CHIP_SIZE, SUFFIX, choose_file, eprom_menu, expect_box, past_about_box


class Auto(EpromCase):
    def test_blank_chip_is_checked_then_programmed(self):
        data = patterned(z273_image(), 11)
        unit = self.unit()
        t = self.start(unit, **{"image.dat": data})
        eprom_menu(t, "a")
        choose_file(t, PROGRAM_TITLE, "image.dat")
        t.wait_for("PROGRAMMING In Progress", timeout=TIME_OUT_WAIT)
        screen = expect_box(t, "Programming Complete!", SUFFIX, timeout=TIME_OUT_WAIT)
        self.assertNotIn("Blank Check PASS", screen)
        self.assertEqual(unit.chip(), data)

    def test_used_chip_stops_before_programming(self):
        data = patterned(z273_image(), 12)
        used = image(at_0x042=0x00)
        unit = self.unit("--no-pacing", chip=used)
        t = self.start(unit, **{"image.dat": data})
        eprom_menu(t, "a")
        choose_file(t, PROGRAM_TITLE, "image.dat")
        expect_box(t, "Blank Check FAIL Addr 0042 hex", SUFFIX, timeout=TIME_OUT_WAIT)
        t.assert_not_on_screen("PROGRAMMING In Progress")
        self.assertEqual(unit.chip(), used)

    def test_error_reply_to_the_blank_check_stops_before_programming(self):
        unit = self.unit("--fault", "error-reply", "--no-pacing")
        t = self.start(unit, **{"image.dat": patterned(z273_image(), 13)})
        eprom_menu(t, "a")
        choose_file(t, PROGRAM_TITLE, "image.dat")
        expect_box(t, error_text(0), SUFFIX, timeout=TIME_OUT_WAIT)
        t.assert_not_on_screen("PROGRAMMING In Progress")
        self.assertEqual(unit.chip(), bytes([0xFF]) * CHIP_SIZE)


class TypeAndPort(EpromCase):
    def choose_type(self, t, hot_letter):
        eprom_menu(t, "t")
        t.wait_for("EPROM TYPE")
        t.press("M-t", hot_letter, "Enter")  # the label focuses the buttons

    def choose_port(self, t, key):
        t.press("M-Space")
        t.wait_for("Com Port...")
        t.press("p")
        t.wait_for("COM 2")
        t.press("M-p", key, "Enter")
        t.wait_gone("COM 2")

    def test_type_choice_resets_the_data(self):
        t = Tarvo(args=["start.dat"], files={"start.dat": z273_image()})
        self.addCleanup(t.close)
        past_about_box(t)
        t.wait_for("start.dat")
        for letter, shown in (("a", RT85_TYPE), ("m", Z273_TYPE)):
            with self.subTest(letter=letter):
                self.choose_type(t, letter)
                t.wait_for(shown)
                t.assert_not_on_screen("start.dat")

    def test_com_port_choice_is_written_to_the_configuration_file(self):
        t = self.start(self.unit())
        for key, byte in (("Down", 2), ("Up", 1), ("Space", 1)):
            with self.subTest(key=key, byte=byte):
                t.write("tarvo.opt", b"\x07\x07\x07")  # OK rewrites it whole, changed or not
                self.choose_port(t, key)
                self.assertEqual(t.read("tarvo.opt"), bytes([byte]))

    def test_changed_port_marks_the_data_so_the_type_dialog_asks(self):
        t = self.start(self.unit())
        self.choose_port(t, "Down")
        self.choose_type(t, "a")
        t.wait_for("You Will Lose Current Data. Continue?")
        t.press("Tab", "Enter")  # No
        t.wait_gone("You Will Lose Current Data. Continue?")
        t.assert_on_screen(Z273_TYPE)
        self.choose_type(t, "a")
        t.wait_for("You Will Lose Current Data. Continue?")
        t.press("Enter")  # Yes
        t.wait_for(RT85_TYPE)


if __name__ == "__main__":
    unittest.main()
