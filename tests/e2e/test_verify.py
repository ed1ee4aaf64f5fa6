"""Verifying against the programmer-unit simulator: after Program and Auto and by the Verify
command, with chips that are weak, lying, not blank or lost on the way back; the link trace and
the operations log of each operation."""

import unittest
import zlib

from harness import Tarvo, z273_image
from programmer import (CHIP_SIZE, READ_BLOCK, SUFFIX, block_header, choose_file, eprom_menu,
                        expect_box, expect_ok_note, frame, past_about_box)
from eprom_kit import PROGRAM_TITLE, SHORT_TIME_OUT, TIME_OUT_WAIT, EpromCase, patterned

VERIFY_TITLE = "Select File to Verify"
WEAK_HINT = "not programmed: the chip may be weak; program it again or use another chip"
NOT_BLANK_HINT = "the chip was not blank: erase it first"
BLANK = bytes([0xFF]) * CHIP_SIZE


def differences(expected, found):
    return [a for a in range(CHIP_SIZE) if expected[a] != found[a]]


def failure_lines(expected, found):
    """The first two lines of the verify failure for these images."""
    differ = differences(expected, found)
    first, last = differ[0], differ[-1]
    return ("Verify FAILED at 0x%04X: file %02X, chip %02X" % (first, expected[first], found[first]),
            "%d bytes differ, 0x%04X to 0x%04X" % (len(differ), first, last))


def weakened(data, count):
    """The chip a weak-bits=count unit leaves: the first bytes that lose a 1 bit keep the lowest."""
    chip = bytearray(data)
    for address in [a for a in range(CHIP_SIZE) if data[a] != 0xFF][:count]:
        lost = 0xFF & ~data[address]
        chip[address] = data[address] | (lost & -lost)
    return bytes(chip)


def unit_program_bytes():
    """What the unit sends while the type is set and the whole chip programmed."""
    total = len(frame([0x86, 0x01]))
    for address in range(0, CHIP_SIZE, READ_BLOCK):
        total += len(frame(block_header(0x83, address, min(READ_BLOCK, CHIP_SIZE - address))))
    return total + len(frame(block_header(0x83, CHIP_SIZE, 0)))


def log_lines(t, name="tarvo.log"):
    path = t.path(name)
    return path.read_text().splitlines() if path.exists() else []


class VerifyAfterProgramming(EpromCase):
    def program(self, unit, data, letter="p"):
        # A read-back that times out need not wait out real seconds here.
        t = self.start(unit, env=SHORT_TIME_OUT, **{"image.dat": data})
        eprom_menu(t, letter)
        choose_file(t, PROGRAM_TITLE, "image.dat")
        return t

    def test_a_good_chip_verifies_and_is_logged(self):
        data = patterned(z273_image(), 21)
        unit = self.unit()
        t = self.program(unit, data)
        t.wait_for("Verifying", timeout=TIME_OUT_WAIT)
        t.wait_for("bytes verified of 2048", timeout=TIME_OUT_WAIT)
        expect_box(t, "Programming Complete!", "Verify OK: 2048 bytes", SUFFIX, timeout=TIME_OUT_WAIT)
        self.assertEqual(unit.chip(), data)
        fields = log_lines(t)[-1].split("\t")
        self.assertEqual(fields[1:], ["PROGRAM", "file=" + str(t.path("image.dat")), "type=Z-273",
                                      "crc32=%08X" % zlib.crc32(data), "serial=-", "port=COM1:%s" % unit.link,
                                      "result=verify ok"])

    def test_a_weak_chip_names_the_first_byte_and_the_hint(self):
        data = patterned(z273_image(), 22)
        unit = self.unit("--no-pacing", "--fault", "weak-bits=3")
        t = self.program(unit, data)
        chip = weakened(data, 3)
        first, count = failure_lines(data, chip)
        screen = expect_box(t, first, count, "band code", WEAK_HINT, SUFFIX, timeout=TIME_OUT_WAIT)
        self.assertNotIn("Programming Complete!", screen)
        self.assertNotIn("Verify OK", screen)
        self.assertEqual(unit.chip(), chip)
        self.assertTrue(log_lines(t)[-1].endswith("result=verify failed at 0x0410"))

    def test_a_unit_that_writes_nothing(self):
        data = patterned(z273_image(), 23)
        unit = self.unit("--no-pacing", "--fault", "write-lie")
        t = self.program(unit, data)
        expect_box(t, *failure_lines(data, BLANK), WEAK_HINT, SUFFIX, timeout=TIME_OUT_WAIT)
        self.assertEqual(unit.chip(), BLANK)

    def test_a_chip_that_was_not_blank(self):
        data = patterned(z273_image(), 24)
        used = bytes([0x00]) * CHIP_SIZE
        unit = self.unit("--no-pacing", "--fault", "write-lie", chip=used)
        t = self.program(unit, data)
        expect_box(t, *failure_lines(data, used), "scan list A slot 1", NOT_BLANK_HINT, SUFFIX,
                   timeout=TIME_OUT_WAIT)

    def test_auto_verifies_too(self):
        data = patterned(z273_image(), 25)
        unit = self.unit("--no-pacing", "--fault", "weak-bits=1")
        t = self.program(unit, data, letter="a")
        expect_box(t, failure_lines(data, weakened(data, 1))[0], "1 byte differs", WEAK_HINT,
                   timeout=TIME_OUT_WAIT)
        self.assertIn("\tAUTO\t", log_lines(t)[-1])

    def test_a_read_back_that_fails_is_never_verified(self):
        data = patterned(z273_image(), 26)
        cases = [
            ("time-out", ["--fault", "stop-after=%d" % (unit_program_bytes() + 100)], True,
             "verify not done: timeout"),
            ("lost block", ["--fault", "corrupt-read=300"], False,
             "verify not done: Problem Reading EPROM"),
        ]
        for name, options, times_out, logged in cases:
            with self.subTest(name):
                unit = self.unit("--no-pacing", *options)
                t = self.program(unit, data)
                if times_out:
                    expect_ok_note(t, timeout=TIME_OUT_WAIT)
                screen = expect_box(t, "Programming Complete!", "Verify not done: Problem Reading EPROM",
                                    SUFFIX, timeout=TIME_OUT_WAIT)
                self.assertNotIn("Verify OK", screen)
                self.assertTrue(log_lines(t)[-1].endswith("result=" + logged), log_lines(t))


class VerifyCommand(EpromCase):
    def verify(self, chip, data):
        unit = self.unit("--no-pacing", chip=chip)
        t = self.start(unit, **{"image.dat": data})
        eprom_menu(t, "v")
        choose_file(t, VERIFY_TITLE, "image.dat")
        return unit, t

    def test_a_matching_chip(self):
        data = patterned(z273_image(), 27)
        unit, t = self.verify(data, data)
        screen = expect_box(t, "Verify OK: 2048 bytes", SUFFIX, timeout=TIME_OUT_WAIT)
        self.assertNotIn("Programming Complete!", screen)
        self.assertEqual(unit.chip(), data)
        self.assertTrue(log_lines(t)[-1].endswith("result=verify ok"))
        self.assertIn("\tVERIFY\t", log_lines(t)[-1])

    def test_a_differing_chip_is_reported_and_never_written(self):
        data = patterned(z273_image(), 28)
        chip = bytearray(data)
        chip[0x5F3] = 0x12  # heading serial number
        chip[0x7A0] ^= 0x40
        chip = bytes(chip)
        unit, t = self.verify(chip, data)
        screen = expect_box(t, *failure_lines(data, chip), "heading serial number", SUFFIX,
                            timeout=TIME_OUT_WAIT)
        # Nothing was programmed: the differences say nothing about erasing or a weak chip.
        self.assertNotIn(NOT_BLANK_HINT, screen)
        self.assertNotIn(WEAK_HINT, screen)
        self.assertEqual(unit.chip(), chip)


class TraceAndLog(EpromCase):
    def read(self, unit, env):
        t = self.start_env(unit, env)
        eprom_menu(t, "r")
        choose_file(t, "Save Eprom Data To File", "read.dat")
        t.wait_gone("Communications", timeout=TIME_OUT_WAIT)
        return t

    def start_env(self, unit, env):
        t = Tarvo(env=unit.env(**env))
        self.addCleanup(t.close)
        past_about_box(t)
        return t

    def test_the_trace_of_a_read_has_one_line_per_frame(self):
        chip = patterned(z273_image(), 29)
        unit = self.unit("--no-pacing", chip=chip)
        t = self.read(unit, {"TARVO_TRACE": "{workdir}/link.trace"})
        t.wait_for("read.dat")
        lines = t.path("link.trace").read_text().splitlines()
        self.assertTrue(lines[0].startswith("# Tarvo link trace "))
        self.assertTrue(lines[0].endswith(" COM1 " + str(unit.link)))
        frames = [line.split("  # ") for line in lines[1:]]
        blocks = (CHIP_SIZE + READ_BLOCK - 1) // READ_BLOCK
        self.assertEqual(len(frames), 3 + blocks + 1)
        self.assertEqual([f[0].split()[1] for f in frames], ["W", "R", "W"] + ["R"] * (blocks + 1))
        self.assertEqual([f[1] for f in frames[:3]],
                         ["set type Z-273", "reply 0x86 ok: type set", "read 0x0000 2048 bytes"])
        self.assertEqual(frames[4][1], "read block 0x000E 14 bytes")
        self.assertEqual(frames[-1][1], "reply 0x84 read complete")
        # Each line's bytes are the frame as it went over the line.
        self.assertEqual(bytes.fromhex("".join(frames[0][0].split()[2:])), frame([0x06, 0x01]))

    def test_a_corrupted_byte_shows_in_the_trace_and_an_unopenable_trace_stops_nothing(self):
        unit = self.unit("--no-pacing", "--fault", "corrupt-read=40")
        t = self.read(unit, {"TARVO_TRACE": "{workdir}/link.trace"})
        expect_box(t, "Problem Reading EPROM")
        trace = t.path("link.trace").read_text()
        self.assertRegex(trace, r"# (checksum bad: got [0-9A-F]{2} want [0-9A-F]{2}|dropped: broken frame)")
        self.assertEqual(log_lines(t)[-1].split("\t")[1:],
                         ["READ", "file=" + str(t.path("read.dat")), "type=Z-273", "serial=-",
                          "port=COM1:%s" % unit.link, "result=Problem Reading EPROM"])

        chip = patterned(z273_image(), 30)
        unit = self.unit("--no-pacing", chip=chip)
        t = self.read(unit, {"TARVO_TRACE": "/nonexistent-folder/link.trace"})
        expect_box(t, "Problem writing trace: ", " lines lost", timeout=TIME_OUT_WAIT)
        t.wait_for("read.dat")
        self.assertEqual(t.read("read.dat"), chip)

    def test_the_log_goes_where_tarvo_log_says_and_its_failure_is_said_once(self):
        unit = self.unit("--no-pacing")
        t = self.start_env(unit, {"TARVO_LOG": ""})
        eprom_menu(t, "i")
        expect_box(t, "Tarvo V1.2", SUFFIX, timeout=TIME_OUT_WAIT)
        self.assertFalse(t.path("tarvo.log").exists())

        t = self.start_env(unit, {"TARVO_LOG": "{workdir}/logs/radios.log"})
        t.path("logs").mkdir()
        eprom_menu(t, "i")
        expect_box(t, "Tarvo V1.2", SUFFIX, timeout=TIME_OUT_WAIT)
        self.assertEqual(log_lines(t, "logs/radios.log")[-1].split("\t")[1:],
                         ["VERSION", "type=Z-273", "serial=-", "port=COM1:%s" % unit.link, "result=ok"])

        t = self.start_env(unit, {"TARVO_LOG": "/nonexistent-folder/tarvo.log"})
        for repeat in range(2):
            eprom_menu(t, "b")
            expect_box(t, "Blank Check PASS", SUFFIX, timeout=TIME_OUT_WAIT)
            if repeat == 0:
                expect_box(t, "Problem writing log")
        t.assert_not_on_screen("Problem writing log")


if __name__ == "__main__":
    unittest.main()
