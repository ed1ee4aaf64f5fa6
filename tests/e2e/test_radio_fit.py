"""An image whose band code both band tables read opens as the radio it was made for: the
question on screen (Open, the command-line file, Read, Compare, printing), and tarvo-cli
without and with --type."""

import os
import subprocess
import sys
import tempfile
import unittest

from eprom_kit import READ_TITLE, RT85_TYPE, TIME_OUT_WAIT, Z273_TYPE, EpromCase
from harness import BUILD, REPO, Tarvo, rt85_image
from listkit import channel_row
from programmer import Unit, choose_file, eprom_menu, expect_box, past_about_box

FIXTURES = REPO / "tests" / "unit" / "fixtures"
sys.path.insert(0, str(FIXTURES))
import make_fixtures  # noqa: E402

CLI = BUILD / "tarvo-cli"
RT85_FILE = "rt85_shared.dat"
Z273_FILE = "z273_shared.dat"
AS_RT85 = "This image looks like an RT 85 image. Open it as RT 85?"
AS_Z273 = "This image looks like a Z-273 image. Open it as Z-273?"
TAKEN_AS_RT85 = "taken as RT 85: the image fits only the RT 85"

# Channel 0 of each image as its own radio reads it, and as the other one does.
RT85_AS_RT85 = "150.0000     5          150.0050      7"
RT85_AS_Z273 = "72.8400"
Z273_AS_Z273 = "150.0000     71.90      150.0025      023"
Z273_AS_RT85 = "342.9000"

# Options menu entries that only one radio type has.
RT85_ENTRY = "Scan Interval"
Z273_ENTRY = "Heading Input"


def images():
    return {RT85_FILE: bytes(make_fixtures.rt85_shared_image()),
            Z273_FILE: bytes(make_fixtures.z273_shared_image())}


def answer(t, question, yes):
    t.wait_for(question)
    t.press("Enter" if yes else "n")
    t.wait_gone(question)


def wait_channel0(t, text):
    t.wait_until(lambda s: text in channel_row(t, 0), "channel 0 showing %r" % text)


def entry_styles(t):
    """The drawing of an RT 85 entry and of a Z-273 entry of the Options menu."""
    t.press("M-o")
    t.wait_for(RT85_ENTRY)
    styles = []
    for name in (RT85_ENTRY, Z273_ENTRY):
        col, row = t.find(name)
        styles.append(t.styles(row)[col + 1])
    t.press("Escape")
    t.wait_gone(RT85_ENTRY)
    return styles


def choose_rt85(t):
    eprom_menu(t, "t")
    t.wait_for("EPROM TYPE")
    t.press("M-t", "a", "Enter")
    t.wait_for(RT85_TYPE)


class ScreenCase(unittest.TestCase):
    def start(self, args=(), env=None):
        t = Tarvo(args=args, env=env, files=images())
        self.addCleanup(t.close)
        return t


class OpenAsItsRadio(ScreenCase):
    def test_fresh_session_opens_an_rt85_image(self):
        for yes, type_text, channel in ((True, RT85_TYPE, RT85_AS_RT85), (False, Z273_TYPE, RT85_AS_Z273)):
            with self.subTest(yes=yes):
                t = self.start()
                past_about_box(t)
                z273_styles = entry_styles(t)
                t.open_file(RT85_FILE)
                answer(t, AS_RT85, yes)
                wait_channel0(t, channel)
                t.wait_until(lambda s: RT85_FILE in t.row(24), "the file-name gadget")
                t.assert_on_screen(type_text)
                # The RT 85's commands after Yes, as the type dialog gives them.
                rt85_styles = entry_styles(t)
                self.assertEqual(rt85_styles, z273_styles[::-1] if yes else z273_styles)

    def test_rt85_selected_opens_a_z273_image(self):
        for yes, type_text, channel in ((True, Z273_TYPE, Z273_AS_Z273), (False, RT85_TYPE, Z273_AS_RT85)):
            with self.subTest(yes=yes):
                t = self.start()
                past_about_box(t)
                choose_rt85(t)
                rt85_styles = entry_styles(t)
                t.open_file(Z273_FILE)
                answer(t, AS_Z273, yes)
                wait_channel0(t, channel)
                t.assert_on_screen(type_text)
                self.assertEqual(entry_styles(t), rt85_styles[::-1] if yes else rt85_styles)

    def test_an_image_of_the_selected_type_opens_without_a_question(self):
        t = self.start()
        past_about_box(t)
        t.open_file(Z273_FILE)
        wait_channel0(t, Z273_AS_Z273)
        choose_rt85(t)
        t.open_file(RT85_FILE)
        wait_channel0(t, RT85_AS_RT85)
        t.assert_not_on_screen("This image looks like")

    def test_command_line_file(self):
        for yes, type_text, channel in ((True, RT85_TYPE, RT85_AS_RT85), (False, Z273_TYPE, RT85_AS_Z273)):
            with self.subTest(yes=yes):
                t = self.start(args=[RT85_FILE])
                # The file is read before the About box comes up.
                answer(t, AS_RT85, yes)
                past_about_box(t)
                wait_channel0(t, channel)
                t.wait_until(lambda s: RT85_FILE in t.row(24), "the file-name gadget")
                t.assert_on_screen(type_text)

    def test_printing_from_a_file(self):
        t = self.start()
        past_about_box(t)
        t.press("M-f")
        t.wait_for("Hex Print...")
        t.press("p")
        choose_file(t, "Print a File", RT85_FILE)
        answer(t, AS_RT85, True)
        expect_box(t, "Printed to")
        self.assertIn(b"TYPE     : RT 85", t.read("printer.out"))
        t.assert_on_screen(RT85_TYPE)

    def test_compare_reads_the_file_as_its_radio_and_keeps_the_screen(self):
        for yes in (True, False):
            with self.subTest(yes=yes):
                t = self.start()
                past_about_box(t)
                t.press("M-f")
                t.wait_for("Compare...")
                t.press("c")
                choose_file(t, "Compare With File", RT85_FILE)
                answer(t, AS_RT85, yes)
                screen = t.wait_for("Differences")
                if yes:
                    self.assertIn("type: RT 85 -> Z 273", screen)
                    self.assertIn("channel 0: RX 150.0", screen)
                else:
                    self.assertNotIn("type:", screen)
                    self.assertIn("channel 0: RX 72.84", screen)
                t.press("Escape")
                t.wait_gone("Differences")
                t.assert_on_screen(Z273_TYPE)
                t.assert_not_on_screen(RT85_FILE)


class ReadAsItsRadio(EpromCase):
    def test_read_chip_of_the_other_radio(self):
        chip = bytes(make_fixtures.rt85_shared_image())
        for yes, type_text, channel in ((True, RT85_TYPE, RT85_AS_RT85), (False, Z273_TYPE, RT85_AS_Z273)):
            with self.subTest(yes=yes):
                t = self.start(self.unit("--no-pacing", chip=chip))
                z273_styles = entry_styles(t)
                eprom_menu(t, "r")
                choose_file(t, READ_TITLE, "read.dat")
                answer(t, AS_RT85, yes)
                expect_box(t, "EPROM Read: 2048 bytes into", timeout=TIME_OUT_WAIT)
                wait_channel0(t, channel)
                t.assert_on_screen(type_text)
                t.wait_until(lambda s: "read.dat" in t.row(24), "the file-name gadget")
                self.assertEqual(t.read("read.dat"), chip)
                self.assertEqual(entry_styles(t), z273_styles[::-1] if yes else z273_styles)

    def test_a_chip_whose_band_code_only_the_rt85_has_gives_the_rt85_commands(self):
        t = self.start(self.unit("--no-pacing", chip=rt85_image()))
        z273_styles = entry_styles(t)
        eprom_menu(t, "r")
        choose_file(t, READ_TITLE, "read.dat")
        expect_box(t, "EPROM Read: 2048 bytes into", timeout=TIME_OUT_WAIT)
        t.wait_for(RT85_TYPE)
        t.assert_not_on_screen("This image looks like")
        self.assertEqual(entry_styles(t), z273_styles[::-1])


class CommandLine(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="tarvo-fit-")
        self.addCleanup(scratch.cleanup)
        self.dir = scratch.name
        for name, data in images().items():
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(data)

    def run_cli(self, *args):
        done = subprocess.run([str(CLI), *args], cwd=self.dir, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=30)
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def test_info_takes_the_type_that_fits_unless_told(self):
        note = "tarvo-cli: %s: %s\n" % (RT85_FILE, TAKEN_AS_RT85)
        cases = [
            (["info", RT85_FILE], "type: RT 85", note),
            (["info", Z273_FILE], "type: Z 273", ""),
            (["info", "--type", "z273", RT85_FILE], "type: Z 273", ""),
            (["info", "--type", "rt85", Z273_FILE], "type: RT 85", ""),
            (["info", "--type", "rt85", RT85_FILE], "type: RT 85", ""),
        ]
        for args, type_line, err in cases:
            with self.subTest(args=args):
                code, out, got = self.run_cli(*args)
                self.assertEqual(code, 0, got)
                self.assertIn(type_line + "\n", out)
                self.assertEqual(got, err)

    def test_report_reads_the_rt85_image_as_its_radio(self):
        code, out, err = self.run_cli("report", RT85_FILE)
        self.assertEqual(code, 0, err)
        self.assertIn("TYPE     : RT 85", out)
        self.assertIn(TAKEN_AS_RT85, err)
        code, out, _ = self.run_cli("report", "--type", "z273", RT85_FILE)
        self.assertIn("TYPE     : Z 273", out)

    def test_read_from_the_unit_takes_the_chip_as_its_radio(self):
        chip = bytes(make_fixtures.rt85_shared_image())
        with Unit("--no-pacing", chip=chip) as unit:
            code, _, err = self.run_cli("read", "-o", "chip.dat", "--port", str(unit.link))
            self.assertEqual(code, 0, err)
            self.assertIn("tarvo-cli: chip.dat: %s" % TAKEN_AS_RT85, err)
            code, _, err = self.run_cli("read", "-o", "chip2.dat", "--type", "z273", "--port", str(unit.link))
            self.assertEqual(code, 0, err)
            self.assertNotIn(TAKEN_AS_RT85, err)
        with open(os.path.join(self.dir, "chip.dat"), "rb") as f:
            self.assertEqual(f.read(), chip)


if __name__ == "__main__":
    unittest.main()
