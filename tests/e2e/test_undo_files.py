"""Undo and Redo across files: a command that made another file current (an Open, a chip Read)
is a step even when the data stayed as it was, its name says which file, and Undo brings back
the previous file with what it was on disk, so that F2 saves there without a false question."""

import os
import unittest

from eprom_kit import READ_TITLE, TIME_OUT_WAIT
from harness import Tarvo
from listkit import FileMenu, edit_channel_rx, fill, file_name, wait_channel_row, z273_image
from programmer import Unit, choose_file, eprom_menu, expect_box, past_about_box

CHANGED_ON_DISK = "File Changed On Disk. Overwrite?"
SAVE_FIRST = "WARNING: Data Has Changed. Save First?"
ROW_0 = "0     147.0000     0          0             0"
ROW_5 = {146.98: "5     146.9800     0          0             0",
         150.0: "5     150.0000     0          0             0",
         151.0: "5     151.0000     0          0             0"}


def fingerprint(t, name):
    """The file's bytes and inode: a save replaces the inode, so an unchanged one was not written."""
    return t.read(name), os.stat(t.path(name)).st_ino


class UndoAcrossFiles(unittest.TestCase):
    def assert_written(self, t, name, before):
        self.assertNotEqual(fingerprint(t, name)[1], before[1], "%s was not written" % name)

    def begin(self, env=None, **files):
        """The program on a.dat (channel 5 at 146.98 MHz), past its About box."""
        t = Tarvo(args=["a.dat"], env=env, files=dict(files, **{"a.dat": z273_image(rx={5: 146.98})}))
        self.addCleanup(t.close)
        past_about_box(t)
        wait_channel_row(t, 5, ROW_5[146.98])
        return t

    def edit_and_save(self, t):
        """Channel 0 set to 147 MHz and saved with F2."""
        edit_channel_rx(t, 0, "147", ROW_0)
        self.save_without_question(t)

    def save_without_question(self, t):
        """F2 on the current file, which nobody else changed: no question, only "Saved!"."""
        t.press("F2")
        screen = t.wait_until(lambda s: "Saved!" in s or CHANGED_ON_DISK in s, "the save")
        self.assertNotIn(CHANGED_ON_DISK, screen)
        t.press("Enter")
        t.wait_gone("Saved!")

    def open_file(self, t, name):
        t.open_file(name)
        t.wait_gone("Open a File")
        t.wait_until(lambda s: name in file_name(t), "%s in the file-name gadget" % name)

    def undo_names(self, t):
        menu = FileMenu(t)
        names = menu.entry("ndo")[0], menu.entry("edo")[0]
        menu.close()
        return names

    def undo_back_to_a(self, t, step):
        """Undo of the step that made c.dat current: a.dat again, the edit on screen."""
        self.assertEqual(self.undo_names(t)[0], "ndo " + step)
        t.press("M-BSpace")
        t.wait_until(lambda s: file_name(t) == "a.dat", "a.dat in the file-name gadget")
        wait_channel_row(t, 0, ROW_0)
        self.assertEqual(self.undo_names(t), ("ndo Channel 0", "edo " + step))

    def test_undo_of_opening_an_equal_file_goes_back_to_the_first(self):
        t = self.begin()
        self.edit_and_save(t)
        t.write("c.dat", t.read("a.dat"))
        os.utime(t.path("c.dat"), (1000, 1000))
        c_before = fingerprint(t, "c.dat")
        a_before = fingerprint(t, "a.dat")
        self.open_file(t, "c.dat")

        self.undo_back_to_a(t, "Open c.dat")
        self.save_without_question(t)
        self.assert_written(t, "a.dat", a_before)
        self.assertEqual(fingerprint(t, "c.dat"), c_before)

        # Redo goes to c.dat again, with its own stamp.
        t.press("C-y")
        t.wait_until(lambda s: "c.dat" in file_name(t), "c.dat in the file-name gadget")
        self.save_without_question(t)
        self.assertEqual(t.read("c.dat"), c_before[0])

    def test_undo_of_reading_an_equal_chip_goes_back_to_the_file(self):
        unit = Unit("--no-pacing", chip=z273_image(rx={0: 147.0, 5: 146.98}))
        self.addCleanup(unit.close)
        t = self.begin(env=unit.env())
        self.edit_and_save(t)
        a_before = fingerprint(t, "a.dat")
        eprom_menu(t, "r")
        choose_file(t, READ_TITLE, "c.dat")
        t.wait_gone("Communications", timeout=TIME_OUT_WAIT)
        expect_box(t, "EPROM Read: 2048 bytes into")
        t.wait_until(lambda s: "c.dat" in file_name(t), "c.dat in the file-name gadget")
        c_read = fingerprint(t, "c.dat")

        self.undo_back_to_a(t, "Eprom Read c.dat")
        self.save_without_question(t)
        self.assert_written(t, "a.dat", a_before)
        self.assertEqual(fingerprint(t, "c.dat"), c_read)

    def test_undo_over_two_opened_files_then_save(self):
        t = self.begin(**{"b.dat": z273_image(rx={5: 150.0}), "c.dat": z273_image(rx={5: 151.0})})
        a_before = fingerprint(t, "a.dat")
        others = {name: fingerprint(t, name) for name in ("b.dat", "c.dat")}
        self.open_file(t, "b.dat")
        wait_channel_row(t, 5, ROW_5[150.0])
        self.open_file(t, "c.dat")
        wait_channel_row(t, 5, ROW_5[151.0])

        self.assertEqual(self.undo_names(t)[0], "ndo Open c.dat")
        t.press("M-BSpace")
        t.wait_until(lambda s: "b.dat" in file_name(t), "b.dat in the file-name gadget")
        wait_channel_row(t, 5, ROW_5[150.0])
        self.assertEqual(self.undo_names(t), ("ndo Open b.dat", "edo Open c.dat"))
        t.press("M-BSpace")
        t.wait_until(lambda s: file_name(t) == "a.dat", "a.dat in the file-name gadget")
        wait_channel_row(t, 5, ROW_5[146.98])

        self.save_without_question(t)
        self.assert_written(t, "a.dat", a_before)
        self.assertEqual({name: fingerprint(t, name) for name in others}, others)

    def test_undo_of_an_open_after_saving_first_returns_to_the_saved_file(self):
        t = self.begin(**{"c.dat": z273_image(rx={5: 151.0})})
        a_before = fingerprint(t, "a.dat")
        edit_channel_rx(t, 0, "147", ROW_0)
        t.press("F3")
        t.wait_for(SAVE_FIRST)
        t.press("y")
        t.wait_for("Save File As")
        fill(t, "b.dat")
        t.press("Enter")
        expect_box(t, "Saved!")
        t.wait_for("Open a File")
        t.type("c.dat")
        t.press("Enter")
        t.wait_until(lambda s: "c.dat" in file_name(t), "c.dat in the file-name gadget")

        self.assertEqual(self.undo_names(t)[0], "ndo Open c.dat")
        t.press("M-BSpace")
        t.wait_until(lambda s: "b.dat" in file_name(t), "b.dat in the file-name gadget")
        wait_channel_row(t, 0, ROW_0)
        self.save_without_question(t)
        self.assertEqual(fingerprint(t, "a.dat"), a_before)


if __name__ == "__main__":
    unittest.main()
