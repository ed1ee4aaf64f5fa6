"""The Eprom menu against the programmer-unit simulator: every operation, every fault the
simulator can inject, what the operator sees and what is left on disk and on the chip."""

import os
import random
import re
import time
import unittest

from harness import Tarvo, image, rt85_image, z273_image
from programmer import (CHIP_SIZE, FAULT_BLOCK_ADDRESS, READ_BLOCK, SUFFIX, UNKNOWN_CODE, Unit,
                        choose_file, eprom_menu, expect_box, expect_ok_note, line_seconds,
                        past_about_box, program_line_bytes, quit_program, read_line_bytes)

TIME_OUT_WAIT = 15  # an exchange gives up 5 to 6 seconds after the last activity
# The time-out's seconds shortened to 0.3 s each, for the cases that only need it to happen.
SHORT_TIME_OUT = {"TARVO_TEST_SECOND_MS": "300"}

READ_TITLE = "Save Eprom Data To File"
PROGRAM_TITLE = "Select File for Programming"
Z273_TYPE = "Midland Mobile-Z273"
RT85_TYPE = "AWA Mobile-RT85"


def patterned(base, seed):
    """A decodable image with distinct bytes in its unused last page, so that a copy that
    lost or moved bytes cannot match."""
    data = bytearray(base)
    rng = random.Random(seed)
    for address in range(0x700, 0x7F0):
        data[address] = rng.randrange(256)
    return bytes(data)


def error_text(address):
    # C's "%#4x": no 0x prefix for 0.
    return "Error at " + (("0x%x" % address) if address else "0").rjust(4)


class EpromCase(unittest.TestCase):
    def start(self, unit, env=None, **files):
        t = Tarvo(env=unit.env(**(env or {})), files=files)
        self.addCleanup(t.close)
        past_about_box(t)
        return t

    def unit(self, *options, chip=None):
        unit = Unit(*options, chip=chip)
        self.addCleanup(unit.close)
        return unit

    def start_with_file(self, t, letter, title, name):
        """Picks the operation's file; the moment its Enter went out."""
        eprom_menu(t, letter)
        t.wait_for(title)
        t.type(name)
        started = time.monotonic()
        t.press("Enter")
        return started


def name_line(t, title):
    """The name line of the file dialog with the title: two rows below its title."""
    _, row = t.find(title)
    return t.row(row + 2)


def print_ratio(what, took, line_bytes):
    floor = line_seconds(line_bytes)
    print("\n%s: %.2f s on the screen, line-time floor %.2f s, ratio %.3f" % (what, took, floor, took / floor))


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


class Read(EpromCase):
    def read_into(self, t, name):
        eprom_menu(t, "r")
        choose_file(t, READ_TITLE, name)

    def kept_read(self, t, name):
        """Waits for a read to end with name as the current file; the bytes of the file."""
        t.wait_gone("Communications", timeout=TIME_OUT_WAIT)
        expect_box(t, "EPROM Read: 2048 bytes into")
        t.wait_until(lambda s: name in t.row(24), "the file-name gadget")
        return t.read(name)

    def test_saved_file_equals_the_chip_and_becomes_current(self):
        chip = patterned(rt85_image(), 1)
        t = self.start(self.unit(chip=chip))
        started = self.start_with_file(t, "r", READ_TITLE, "read.dat")
        t.wait_for("READ In Progress")
        t.wait_gone("Communications", timeout=TIME_OUT_WAIT)
        took = time.monotonic() - started
        # A short note tells the operator it is done and where the image went.
        expect_box(t, "EPROM Read: 2048 bytes into %s" % os.path.realpath(t.path("read.dat")))
        t.wait_until(lambda s: "read.dat" in t.row(24), "the file-name gadget")
        t.assert_on_screen(RT85_TYPE)
        self.assertEqual(t.read("read.dat"), chip)
        print_ratio("read", took, read_line_bytes(chip))

    def test_progress_line_advances(self):
        t = self.start(self.unit(chip=patterned(z273_image(), 2)))
        self.read_into(t, "read.dat")
        seen = set()

        def progress(screen):
            seen.update(int(n) for n in re.findall(r"(\d+) bytes read of 2048", screen))
            return "Communications" not in screen
        t.wait_until(progress, "the read to end", timeout=TIME_OUT_WAIT)
        between = [n for n in seen if 0 < n < CHIP_SIZE]
        self.assertTrue(between, "no progress between 0 and 2048 was shown: %s" % sorted(seen))
        self.assertTrue(all(n % READ_BLOCK == 0 for n in between), sorted(seen))

    def test_overwrite_question(self):
        chip = patterned(z273_image(), 3)
        old = b"old contents"
        cases = [("Enter", chip), ("Tab Enter", old), ("Escape", old)]
        for keys, left in cases:
            with self.subTest(keys=keys):
                t = self.start(self.unit("--no-pacing", chip=chip), **{"here.dat": old})
                self.read_into(t, "here.dat")
                t.wait_for("WARNING: Overwrite Existing File ?")
                t.press(*keys.split())
                if left is old:
                    expect_box(t, "Problem opening file")
                    t.assert_not_on_screen("Communications")
                    self.assertEqual(t.read("here.dat"), left)
                else:
                    self.assertEqual(self.kept_read(t, "here.dat"), left)

    def test_faults_leave_no_file_and_the_model_as_it_was(self):
        # An RT 85 chip: a model that had been replaced would show the other radio type.
        chip = patterned(rt85_image(), 4)
        type_timeout = ["note", "Unable to Set EPROM Type"]
        read_timeout = ["note", "Problem Reading EPROM"]
        cases = [
            ("silence", type_timeout),
            ("bad-checksum", type_timeout),
            ("broken-frame", type_timeout),
            ("refuse-type", ["Unable to Set EPROM Type"]),
            ("stop-after=300", read_timeout),
            ("error-reply", [error_text(FAULT_BLOCK_ADDRESS)]),
            ("unknown-reply", ["Received Invalid Message Cmd = %d" % UNKNOWN_CODE]),
            ("bad-address", [error_text(FAULT_BLOCK_ADDRESS + CHIP_SIZE)]),
            ("bad-count", [error_text(FAULT_BLOCK_ADDRESS)]),
        ]
        for fault, boxes in cases:
            with self.subTest(fault=fault):
                t = self.start(self.unit("--fault", fault, "--no-pacing", chip=chip),
                               env=SHORT_TIME_OUT)
                self.read_into(t, "read.dat")
                for box in boxes:
                    if box == "note":
                        expect_ok_note(t, timeout=TIME_OUT_WAIT)
                    elif box == "Problem Reading EPROM":
                        expect_box(t, box, timeout=TIME_OUT_WAIT)
                    else:
                        expect_box(t, box, SUFFIX, timeout=TIME_OUT_WAIT)
                t.assert_on_screen(Z273_TYPE)
                t.assert_not_on_screen("read.dat")
                self.assertFalse(t.path("read.dat").exists())

    def test_a_lost_block_keeps_the_file_that_was_there(self):
        # One bit flipped in the fourth block: the unit still closes the read, which has a hole.
        chip = patterned(rt85_image(), 7)
        old = patterned(z273_image(), 8)
        t = self.start(self.unit("--fault", "corrupt-read=100", "--no-pacing", chip=chip),
                       **{"here.dat": old})
        self.read_into(t, "here.dat")
        t.wait_for("WARNING: Overwrite Existing File ?")
        t.press("Enter")
        expect_box(t, "Problem Reading EPROM", timeout=TIME_OUT_WAIT)
        self.assertEqual(t.read("here.dat"), old)
        t.assert_on_screen(Z273_TYPE)
        t.assert_not_on_screen("here.dat")

    def test_noise_before_every_reply_still_reads(self):
        chip = patterned(z273_image(), 5)
        t = self.start(self.unit("--fault", "noise", "--no-pacing", chip=chip))
        self.read_into(t, "read.dat")
        self.assertEqual(self.kept_read(t, "read.dat"), chip)

    def test_escape_and_cancel_end_the_read(self):
        chip = patterned(rt85_image(), 6)
        for key in ("Escape", "M-c"):
            with self.subTest(key=key):
                t = self.start(self.unit(chip=chip))
                self.read_into(t, "read.dat")
                t.wait_for("bytes read of 2048")
                pressed = time.monotonic()
                t.press(key)
                t.wait_gone("Communications")
                print("\n%s ended the read after %.3f s (screen polled every 0.05 s)"
                      % (key, time.monotonic() - pressed))
                expect_box(t, "Problem Reading EPROM")
                self.assertFalse(t.path("read.dat").exists())
                t.assert_on_screen(Z273_TYPE)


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
        t.wait_for("Programming Complete!", timeout=TIME_OUT_WAIT)
        took = time.monotonic() - started
        expect_box(t, "Programming Complete!", SUFFIX)
        t.assert_on_screen("image.dat")
        self.assertEqual(unit.chip(), data)
        print_ratio("program", took, program_line_bytes(data))

    def test_unsaved_changes_are_saved_and_programmed_without_typing_a_name(self):
        unit = self.unit("--no-pacing")
        t = self.start(unit, **{"image.dat": patterned(z273_image(), 7)})
        t.open_file("image.dat")
        t.wait_for("image.dat")  # the file-name gadget
        t.edit_channel0("67")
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
