"""The Eprom menu's Version Info and Blank against the programmer-unit simulator, with every
reply and fault the simulator can give."""

import unittest

from eprom_kit import TIME_OUT_WAIT, SHORT_TIME_OUT, EpromCase, error_text
from harness import Tarvo, image
from programmer import (SUFFIX, UNKNOWN_CODE, eprom_menu, expect_box, expect_ok_note,
                        past_about_box, quit_program)


class Version(EpromCase):
    def test_version_text_from_the_unit(self):
        for version in ("1.2", "3.14"):
            with self.subTest(version=version):
                unit = self.unit("--unit-version", version)
                t = self.start(unit)
                eprom_menu(t, "i")
                expect_box(t, "Tarvo V" + version, SUFFIX)
                self.assertEqual(quit_program(t), 0)

    def test_no_unit_on_the_port(self):
        t = Tarvo()  # COM1 is a device that does not exist
        self.addCleanup(t.close)
        past_about_box(t)
        eprom_menu(t, "i")
        expect_ok_note(t, timeout=TIME_OUT_WAIT)
        expect_box(t, "Communications Unavailable", SUFFIX)

    def test_error_and_unknown_replies(self):
        cases = [("error-reply", error_text(0)),
                 ("unknown-reply", "Received Invalid Message Cmd = %d" % UNKNOWN_CODE)]
        for fault, text in cases:
            with self.subTest(fault=fault):
                t = self.start(self.unit("--fault", fault))
                eprom_menu(t, "i")
                expect_box(t, text, SUFFIX)


class BlankCheck(EpromCase):
    def test_blank_chip_passes(self):
        t = self.start(self.unit())
        eprom_menu(t, "b")
        expect_box(t, "Blank Check PASS", SUFFIX)

    def test_first_used_address_is_reported(self):
        for address in (0x000, 0x123, 0x7FF):
            with self.subTest(address=address):
                t = self.start(self.unit(chip=image(**{"at_%x" % address: 0x7E})))
                eprom_menu(t, "b")
                expect_box(t, "Blank Check FAIL Addr %04X hex" % address, SUFFIX)

    def test_cancelled_type_setting_goes_on_with_the_blank_check(self):
        t = self.start(self.unit("--fault", "silence"), env=SHORT_TIME_OUT)
        eprom_menu(t, "b")
        t.wait_for("BLANK Test In Progress")
        t.press("Escape")
        # The blank-check request follows on the same dialog and meets the same silence.
        expect_ok_note(t, timeout=TIME_OUT_WAIT)
        screen = expect_box(t, "Communications Unavailable", SUFFIX)
        self.assertNotIn("Unable to Set EPROM Type", screen)

    def test_refused_type(self):
        t = self.start(self.unit("--fault", "refuse-type"))
        eprom_menu(t, "b")
        screen = expect_box(t, "Unable to Set EPROM Type", SUFFIX)
        self.assertNotIn("Blank Check", screen)


if __name__ == "__main__":
    unittest.main()
