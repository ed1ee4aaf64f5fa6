"""Read against the programmer-unit simulator: the file left on disk and the model on screen,
after a whole read, every fault and a cancelled one."""

import os
import re
import time
import unittest

from eprom_kit import (TIME_OUT_WAIT, SHORT_TIME_OUT, READ_TITLE, Z273_TYPE, RT85_TYPE, EpromCase,
                       patterned, error_text, print_ratio)
from harness import rt85_image, z273_image
from programmer import (CHIP_SIZE, FAULT_BLOCK_ADDRESS, READ_BLOCK, SUFFIX, UNKNOWN_CODE,
                        choose_file, eprom_menu, expect_box, expect_ok_note, read_line_bytes)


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
                # Blocks are coming: the read's own exchange runs, not the type setting before it.
                t.wait_until(lambda s: re.search(r"\b[1-9]\d* bytes read of 2048", s), "blocks to arrive")
                pressed = time.monotonic()
                t.press(key)
                t.wait_gone("Communications")
                print("\n%s ended the read after %.3f s (screen polled every 0.05 s)"
                      % (key, time.monotonic() - pressed))
                expect_box(t, "Problem Reading EPROM")
                self.assertFalse(t.path("read.dat").exists())
                t.assert_on_screen(Z273_TYPE)


if __name__ == "__main__":
    unittest.main()
