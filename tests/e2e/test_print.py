"""The print commands: the file they load, what reaches the printer destination (TARVO_PRN)
and the printer messages."""

import os
import subprocess
import unittest

from harness import BUILD, REPO, Tarvo, marker_of
from programmer import choose_file, expect_box, past_about_box

FIXTURES = REPO / "tests" / "unit" / "fixtures"
PRINT_REF = BUILD / "tests" / "print-ref"
PRINT_TITLE = "Print a File"
REPORT_ENTRY = "p"   # "~P~rint..." in the File menu
HEX_ENTRY = "h"      # "~H~ex Print..."
SAVE_FIRST = "WARNING: Data Has Changed. Save First?"
RT85_TYPE = "AWA Mobile-RT85"


def reference(kind, path):
    """What the report writers give for the image file."""
    return subprocess.run([str(PRINT_REF), kind, str(path)], check=True, stdout=subprocess.PIPE).stdout


def hex_dump(data, name):
    """The hex dump as the printout lays it out: 7 blocks of 256 bytes, a new page with the
    headings again before blocks 3 and 6."""
    heading = "\t Hex Details for file %s\n\r\n\r\tAddress  %s" % (
        name, "  ".join("%X" % d for d in range(16)))
    out = "\n\r" + heading
    for block in range(7):
        if block in (3, 6):
            out += "\x0c\n\r\n\r" + heading
        for row in range(16):
            offset = block * 256 + row * 16
            out += "\n\r\t%04X\t" % offset + "".join("%02X " % b for b in data[offset:offset + 16])
    return (out + "\x0c").encode()


def file_menu(t, letter):
    t.press("M-f")
    t.wait_for("Hex Print...")
    t.press(letter)


class PrintCase(unittest.TestCase):
    def start(self, **env):
        files = {name: (FIXTURES / name).read_bytes() for name in ("z273.dat", "rt85.dat")}
        t = Tarvo(env=env, files=files)
        self.addCleanup(t.close)
        past_about_box(t)
        return t

    def print_file(self, t, letter, name):
        file_menu(t, letter)
        choose_file(t, PRINT_TITLE, name)


class Printouts(PrintCase):
    def test_report_and_hex_of_the_chosen_file(self):
        for name in ("z273.dat", "rt85.dat"):
            for letter, kind in ((REPORT_ENTRY, "report"), (HEX_ENTRY, "hex")):
                with self.subTest(name=name, kind=kind):
                    t = self.start()
                    path = os.path.realpath(t.path(name))
                    self.print_file(t, letter, name)
                    t.wait_until(lambda s: t.path("printer.out").exists(), "the printout")
                    t.wait_for(name)  # the printed file became the current file
                    expected = reference(kind, path)
                    t.wait_until(lambda s: t.read("printer.out") == expected, "the whole printout")
                    expect_box(t, "Printed to %s" % t.path("printer.out"))
                    if kind == "hex":
                        self.assertEqual(expected, hex_dump(t.read(name), path))
                    else:
                        self.assertTrue(expected.endswith(b"\n\r\n\r\tEND\x0c"))

    def test_cancelled_dialog_prints_what_is_in_memory_and_appends(self):
        t = self.start()
        path = os.path.realpath(t.path("rt85.dat"))
        self.print_file(t, HEX_ENTRY, "rt85.dat")
        first = reference("hex", path)
        t.wait_until(lambda s: t.path("printer.out").exists() and t.read("printer.out") == first,
                     "the first printout")
        expect_box(t, "Printed to %s" % t.path("printer.out"))
        file_menu(t, HEX_ENTRY)
        t.wait_for(PRINT_TITLE)
        t.press("Escape")
        t.wait_gone(PRINT_TITLE)
        t.wait_until(lambda s: t.read("printer.out") == first + first, "the second printout")

    def test_unsaved_data_is_offered_for_saving_first(self):
        t = self.start()
        t.edit_channel0("67", rx_freq="30.5", tx_freq="30.5")
        t.wait_until(lambda s: marker_of(s) == "*", "the unsaved-data marker")
        # Cancel ends the command: no file dialog, nothing printed.
        file_menu(t, REPORT_ENTRY)
        t.wait_for(SAVE_FIRST)
        t.press("Escape")
        t.wait_gone(SAVE_FIRST)
        self.assertNotIn(PRINT_TITLE, t.help_probe())
        self.assertFalse(t.path("printer.out").exists())
        # No: the chosen file is loaded as Open loads it, then printed.
        file_menu(t, REPORT_ENTRY)
        t.wait_for(SAVE_FIRST)
        t.press("n")
        choose_file(t, PRINT_TITLE, "rt85.dat")
        expected = reference("report", os.path.realpath(t.path("rt85.dat")))
        t.wait_until(lambda s: t.path("printer.out").exists() and t.read("printer.out") == expected,
                     "the printout of the chosen file")
        t.wait_until(lambda s: marker_of(s) == " " and RT85_TYPE in s, "the loaded file's type, no marker")

    def test_file_that_cannot_be_opened_prints_nothing(self):
        t = self.start()
        self.print_file(t, REPORT_ENTRY, "missing.dat")
        expect_box(t, "Problem opening file")
        self.assertFalse(t.path("printer.out").exists())


class PrinterMessages(PrintCase):
    def test_status_and_write_failures(self):
        cases = [
            ("|no-such-printer-command", "Printer Not Responding"),
            ("/no/such/folder/printer.out", "Printer Not Responding"),
            ("|false", "Printer I/O Error"),      # the spooler fails
            ("/dev/full", "Printer I/O Error"),   # the writes fail
        ]
        for destination, message in cases:
            with self.subTest(destination=destination):
                t = self.start(TARVO_PRN=destination)
                self.print_file(t, REPORT_ENTRY, "z273.dat")
                screen = expect_box(t, message)
                self.assertIn("Error", screen)  # an error box
                t.wait_for("z273.dat")  # the file stays loaded


if __name__ == "__main__":
    unittest.main()
