"""Program against the programmer-unit simulator: the chip and the screen after a run, every
fault, and the save that comes first."""

import time
import unittest

from eprom_kit import (TIME_OUT_WAIT, SHORT_TIME_OUT, PROGRAM_TITLE, RT85_TYPE, EpromCase,
                       patterned, error_text, name_line, print_ratio)
from harness import rt85_image, z273_image
from programmer import (CHIP_SIZE, FAULT_BLOCK_ADDRESS, READ_BLOCK, SUFFIX, UNKNOWN_CODE,
                        choose_file, eprom_menu, expect_box, expect_ok_note, program_line_bytes,
                        read_back_line_bytes)


class Program(EpromCase):
    def program_from(self, t, name, letter="p"):
        eprom_menu(t, letter)
        choose_file(t, PROGRAM_TITLE, name)

    def test_chip_equals_the_file_afterwards(self):
        data = patterned(z273_image(), 7)
        unit = self.unit()
        t = self.start(unit, **{"image.dat": data})
        started = self.start_with_file(t, "p", PROGRAM_TITLE, "image.dat")
        t.wait_for("bytes programmed of 2048")
        t.wait_for("Verify OK", timeout=2 * TIME_OUT_WAIT)
        took = time.monotonic() - started
        expect_box(t, "Programming Complete!", SUFFIX)
        t.assert_on_screen("image.dat")
        self.assertEqual(unit.chip(), data)
        # The verify read-back follows by default: the floor is both exchanges.
        print_ratio("program with verify", took, program_line_bytes(data) + read_back_line_bytes(data))

    def test_unsaved_changes_are_saved_and_programmed_without_typing_a_name(self):
        unit = self.unit("--no-pacing")
        t = self.start(unit, **{"image.dat": patterned(z273_image(), 7)})
        t.open_file("image.dat")
        t.wait_for("image.dat")  # the file-name gadget
        t.edit_channel0("67", rx_freq="147.0125")   # an aux needs a receive frequency
        eprom_menu(t, "p")
        t.wait_for("EPROM can only be programmed from a saved file")
        t.press("y")
        # Save As and then the programming dialog offer the current file: Enter takes it.
        for title in ("Save File As", PROGRAM_TITLE):
            t.wait_until(lambda s: title in s and "image.dat" in name_line(t, title),
                         "%s offering image.dat" % title)
            t.press("Enter")
            if title == "Save File As":
                expect_box(t, "WARNING: Overwrite Existing File ?")
                expect_box(t, "Saved!")
        expect_box(t, "Programming Complete!", SUFFIX, timeout=TIME_OUT_WAIT)
        self.assertEqual(unit.chip(), t.read("image.dat"))
        self.assertEqual(t.read("image.dat")[0:4], bytes(unit.chip()[0:4]))

    def test_the_programmed_file_applies_its_radio_type(self):
        data = patterned(rt85_image(), 8)
        unit = self.unit("--no-pacing")
        t = self.start(unit, **{"rt85.dat": data})
        self.program_from(t, "rt85.dat")
        expect_box(t, "Programming Complete!", SUFFIX, timeout=TIME_OUT_WAIT)
        t.assert_on_screen(RT85_TYPE)
        self.assertEqual(unit.chip(), data)

    def test_faults(self):
        data = patterned(z273_image(), 9)
        blank = bytes([0xFF]) * CHIP_SIZE
        first_blocks = data[:FAULT_BLOCK_ADDRESS] + blank[FAULT_BLOCK_ADDRESS:]
        last_block = CHIP_SIZE - CHIP_SIZE % READ_BLOCK
        cases = [
            ("noise", ["Programming Complete!"], data),
            ("silence", ["note", "Unable to Set EPROM Type"], blank),
            ("bad-checksum", ["note", "Unable to Set EPROM Type"], blank),
            ("broken-frame", ["note", "Unable to Set EPROM Type"], blank),
            ("refuse-type", ["Unable to Set EPROM Type"], blank),
            ("stop-after=200", ["note", "Communications Unavailable"], None),
            ("error-reply", [error_text(FAULT_BLOCK_ADDRESS)], first_blocks),
            ("unknown-reply", ["Received Invalid Message Cmd = %d" % UNKNOWN_CODE], first_blocks),
            ("bad-address", [error_text(FAULT_BLOCK_ADDRESS + CHIP_SIZE)], first_blocks),
            ("bad-count", [error_text(last_block)], data[:last_block] + blank[last_block:]),
        ]
        for fault, boxes, chip_after in cases:
            with self.subTest(fault=fault):
                unit = self.unit("--fault", fault, "--no-pacing")
                t = self.start(unit, env=SHORT_TIME_OUT, **{"image.dat": data})
                self.program_from(t, "image.dat")
                for box in boxes:
                    if box == "note":
                        expect_ok_note(t, timeout=TIME_OUT_WAIT)
                    else:
                        expect_box(t, box, SUFFIX, timeout=TIME_OUT_WAIT)
                chip = unit.chip()
                if chip_after is not None:
                    self.assertEqual(chip, chip_after)
                else:  # fell silent part of the way
                    self.assertEqual(chip[:READ_BLOCK], data[:READ_BLOCK])
                    self.assertNotEqual(chip, data)

    def test_a_bit_that_cannot_be_programmed(self):
        data = bytearray(patterned(z273_image(), 10))
        data[0x705] = 0xA5
        data = bytes(data)
        chip = bytearray([0xFF]) * CHIP_SIZE
        chip[0x705] = 0x00  # its bits cannot go back to 1
        unit = self.unit("--no-pacing", chip=bytes(chip))
        t = self.start(unit, **{"image.dat": data})
        self.program_from(t, "image.dat")
        expect_box(t, error_text(0x705), SUFFIX, timeout=TIME_OUT_WAIT)

    def test_unreadable_file_opens_no_link(self):
        unit = self.unit("--no-pacing")
        t = self.start(unit)
        self.program_from(t, "missing.dat")
        expect_box(t, "Problem opening file")
        t.assert_not_on_screen("Communications")
        self.assertEqual(unit.chip(), bytes([0xFF]) * CHIP_SIZE)


if __name__ == "__main__":
    unittest.main()
