"""Image files: New, Open, Save and Save As on real files, with their questions and failures."""

import os
import stat
import subprocess
import unittest

import harness
from harness import Tarvo

CHANNEL_LIST_TOPIC = "The 80 channels, one per row"
OVERWRITE = "WARNING: Overwrite Existing File ?"
SAVE_FIRST = "WARNING: Data Has Changed. Save First?"
LOSE_DATA = "You Will Lose Current Data. Continue?"
OLD_BYTES = harness.image(0x55)


def file_gadget(t):
    return t.row(24)[60:80].strip()


def shown_as(t, name):
    """The file-name gadget's text for a file of the work folder, named by its full path."""
    path = str(t.path(name))
    return path if len(path) < 20 else "....." + path[path.rfind("/"):]


def channel0_row(t):
    col, row = t.find("Chan   RX Freq")
    return t.row(row + 1)


# Channel 0 gets a frequency of the image's band: blank images decode as the Z-273's
# 25-55 MHz band, the RT 85 fixture as its 66-88 MHz band.
def make_unsaved(t, rx_aux="67", freq="30.5", tx_freq=None):
    t.edit_channel0(rx_aux, rx_freq=freq, tx_freq=tx_freq or freq)
    t.wait_marker("*")


def wait_gadgets(t, name=None, mark=None):
    """Waits for the status-row gadgets, which follow the data on the next idle pass."""
    def shown(screen):
        row = screen.split("\n")[24]
        return ((name is None or row[60:80].strip() == name)
                and (mark is None or row[58] == mark))
    t.wait_until(shown, "file name %r and marker %r" % (name, mark))


class SaveAs(unittest.TestCase):
    def test_new_file_round_trip(self):
        with Tarvo() as t:
            t.dismiss_about()
            make_unsaved(t)
            t.save_as("one.dat")
            t.dismiss("Saved!")
            wait_gadgets(t, shown_as(t, "one.dat"), " ")
            first = t.read("one.dat")
            self.assertEqual(len(first), 2048)
            # What was saved reads back as it was: saving it again gives the same bytes.
            t.press("F3")
            t.wait_for("Open a File")
            t.type("one.dat")
            t.press("Enter")
            t.wait_until(lambda s: "67.00" in s and "Open a File" not in s, "one.dat loaded")
            t.save_as("two.dat")
            t.dismiss("Saved!")
            self.assertEqual(t.read("two.dat"), first)

    def test_save_without_a_current_file_asks_for_a_name(self):
        with Tarvo() as t:
            t.dismiss_about()
            t.press("F2")
            t.wait_for("Save File As")
            t.type("named.dat")
            t.press("Enter")
            t.dismiss("Saved!")
            wait_gadgets(t, shown_as(t, "named.dat"))
            self.assertEqual(len(t.read("named.dat")), 2048)

    def test_save_overwrites_the_current_file_without_asking(self):
        with Tarvo(files={"cur.dat": OLD_BYTES}, args=["cur.dat"]) as t:
            t.dismiss_about()
            make_unsaved(t)
            t.press("F2")
            t.dismiss("Saved!")
            self.assertNotEqual(t.read("cur.dat"), OLD_BYTES)
            self.assertEqual(len(t.read("cur.dat")), 2048)
            wait_gadgets(t, mark=" ")

    def test_overwrite_question(self):
        answers = [("y", True), ("n", False), ("Escape", False)]
        for key, replaced in answers:
            with self.subTest(answer=key), Tarvo(files={"old.dat": OLD_BYTES}) as t:
                t.dismiss_about()
                make_unsaved(t)
                t.save_as("old.dat")
                t.wait_for(OVERWRITE)
                t.press(key)
                t.wait_gone(OVERWRITE)
                if replaced:
                    t.dismiss("Saved!")
                    wait_gadgets(t, shown_as(t, "old.dat"), " ")
                else:
                    self.assertIn(CHANNEL_LIST_TOPIC, t.help_probe())
                    self.assertEqual(file_gadget(t), "")
                    self.assertEqual(t.marker(), "*")
                self.assertEqual(t.read("old.dat") != OLD_BYTES, replaced)
                self.assertEqual(len(t.read("old.dat")), 2048)

    def test_typed_name_replaces_the_name_shown_from_the_list(self):
        with Tarvo(files={"old.dat": OLD_BYTES}) as t:
            t.dismiss_about()
            t.press("M-f")
            t.wait_for("save As...")
            t.press("a")
            t.wait_for("Save File As")
            # Moving through the list puts its file into the name line; back on the line,
            # that name is selected and the typed one takes its place.
            t.press("Tab", "Down")
            t.wait_until(lambda s: s.count("old.dat") == 2, "old.dat in the list and the name line")
            t.press("BTab")
            t.type("new.dat")
            t.press("Enter")
            t.dismiss("Saved!")
            wait_gadgets(t, shown_as(t, "new.dat"))
            self.assertEqual(len(t.read("new.dat")), 2048)
            self.assertEqual(t.read("old.dat"), OLD_BYTES)

    def test_a_path_into_a_folder(self):
        with Tarvo() as t:
            os.mkdir(t.path("sub"))
            t.dismiss_about()
            t.save_as("sub/deep.dat")
            t.dismiss("Saved!")
            self.assertEqual(len(t.read("sub/deep.dat")), 2048)
            t.wait_until(lambda s: file_gadget(t).endswith("/deep.dat"), "deep.dat current")

    def test_a_folder_that_cannot_hold_files(self):
        # A plain file stands where the folder would be, so nothing can be created in it,
        # whoever runs the test.
        with Tarvo(files={"blocker": "not a folder"}) as t:
            t.dismiss_about()
            make_unsaved(t)
            t.save_as("blocker/x.dat")
            t.dismiss("Problem Opening File")
            t.assert_not_on_screen("Saved!")
            self.assertEqual(file_gadget(t), "")
            self.assertEqual(t.marker(), "*")
            self.assertEqual(t.read("blocker"), b"not a folder")


class SaveFailures(unittest.TestCase):
    def test_current_file_in_a_folder_that_cannot_hold_files(self):
        with Tarvo(files={"blocker": "not a folder"}, args=["blocker/x.dat"]) as t:
            t.dismiss_about()
            make_unsaved(t)
            t.press("F2")
            t.dismiss("Problem Opening File")
            self.assertEqual(t.marker(), "*")
            self.assertEqual(t.read("blocker"), b"not a folder")

    @unittest.skipIf(os.geteuid() == 0, "permissions do not bind the superuser")
    def test_unwritable_folder_keeps_the_old_file(self):
        with Tarvo(files={"ro/old.dat": OLD_BYTES}) as t:
            os.chmod(t.path("ro"), 0o555)
            try:
                t.dismiss_about()
                t.open_file("ro/old.dat")
                t.wait_until(lambda s: file_gadget(t).endswith("old.dat"), "old.dat opened")
                make_unsaved(t)
                t.press("F2")
                t.wait_until(lambda s: "Problem" in s, "a failure message")
                t.assert_not_on_screen("Saved!")
                self.assertEqual(t.read("ro/old.dat"), OLD_BYTES)
                self.assertEqual(sorted(os.listdir(t.path("ro"))), ["old.dat"])
            finally:
                os.chmod(t.path("ro"), 0o755)


class Open(unittest.TestCase):
    def test_open_loads_and_becomes_current(self):
        with Tarvo(files={"rt85.dat": harness.rt85_image()}) as t:
            t.dismiss_about()
            t.open_file("rt85.dat")
            t.wait_for("AWA Mobile-RT85")
            self.assertEqual(file_gadget(t), shown_as(t, "rt85.dat"))
            self.assertEqual(t.marker(), " ")

    def test_image_that_cannot_be_decoded(self):
        # Once the radio is an RT 85, a blank image has no band row to decode with.
        files = {"rt85.dat": harness.rt85_image(), "blank.dat": harness.image(0xFF)}
        with Tarvo(files=files) as t:
            t.dismiss_about()
            t.open_file("rt85.dat")
            t.wait_for("AWA Mobile-RT85")
            t.open_file("blank.dat")
            t.dismiss("Problem reading file")
            self.assertEqual(file_gadget(t), shown_as(t, "rt85.dat"))
            self.assertEqual(t.row(0)[36:58].rstrip(), "AWA Mobile-RT85")

    def test_short_and_long_files(self):
        for size in (1000, 3000):
            data = harness.z273_image()[:size] if size < 2048 else harness.z273_image() + b"\0" * (size - 2048)
            with self.subTest(size=size), Tarvo(files={"odd.dat": data}) as t:
                t.dismiss_about()
                t.open_file("odd.dat")
                t.dismiss("File is %d bytes, an image is 2048" % size)
                wait_gadgets(t, shown_as(t, "odd.dat"), " ")

    def test_an_empty_file_shows_no_stale_data(self):
        with Tarvo(files={"rt85.dat": harness.rt85_image(), "empty.dat": b""}) as t:
            t.dismiss_about()
            t.open_file("rt85.dat")
            t.wait_for("AWA Mobile-RT85")
            t.open_file("empty.dat")
            t.dismiss("File is 0 bytes, an image is 2048")
            # An erased image has no RT 85 band row: nothing of rt85.dat is taken for it.
            t.dismiss("Problem reading file")
            self.assertEqual(file_gadget(t), shown_as(t, "rt85.dat"))

    def test_unsaved_data_is_offered_for_saving_first(self):
        with Tarvo(files={"a.dat": harness.image(0xFF)}) as t:
            t.dismiss_about()
            make_unsaved(t)
            # Cancel: nothing happens.
            t.press("F3")
            t.wait_for(SAVE_FIRST)
            t.press("Escape")
            t.wait_gone(SAVE_FIRST)
            self.assertIn(CHANNEL_LIST_TOPIC, t.help_probe())
            self.assertIn("67.00", channel0_row(t))
            # Yes, then Cancel in Save As: nothing was saved, so the open stops.
            t.press("F3")
            t.wait_for(SAVE_FIRST)
            t.press("y")
            t.wait_for("Save File As")
            t.press("Escape")
            t.wait_gone("Save File As")
            self.assertIn(CHANNEL_LIST_TOPIC, t.help_probe())
            self.assertIn("67.00", channel0_row(t))
            self.assertEqual(t.marker(), "*")
            # No: the file is opened and the changes are gone.
            t.press("F3")
            t.wait_for(SAVE_FIRST)
            t.press("n")
            t.wait_for("Open a File")
            t.type("a.dat")
            t.press("Enter")
            wait_gadgets(t, shown_as(t, "a.dat"), " ")
            self.assertNotIn("67.00", channel0_row(t))

    def test_cancel_in_the_file_dialog_changes_nothing(self):
        with Tarvo() as t:
            t.dismiss_about()
            make_unsaved(t)
            t.press("F3")
            t.wait_for(SAVE_FIRST)
            t.press("n")
            t.wait_for("Open a File")
            t.press("Escape")
            t.wait_gone("Open a File")
            self.assertIn("67.00", channel0_row(t))
            self.assertEqual(t.marker(), "*")


class SpecialFiles(unittest.TestCase):
    """FIFOs where a file is expected: refused with the command's message, never a hang."""

    def test_open_a_fifo(self):
        with Tarvo(start=False) as t:
            os.mkfifo(t.path("pipe.dat"))
            t.start()
            t.dismiss_about()
            t.open_file("pipe.dat")
            t.dismiss("Problem opening file")
            self.assertIn(CHANNEL_LIST_TOPIC, t.help_probe())
            self.assertEqual(file_gadget(t), "")

    def test_a_fifo_on_the_command_line_and_as_the_configuration(self):
        with Tarvo(args=["pipe.dat"], start=False) as t:
            os.mkfifo(t.path("pipe.dat"))
            os.mkfifo(t.path("tarvo.opt"))
            t.start()
            # The named file is read before the About box shows.
            t.dismiss("Problem opening file")
            t.dismiss_about()
            self.assertEqual(file_gadget(t), "")

    def test_save_as_onto_a_fifo(self):
        with Tarvo(start=False) as t:
            os.mkfifo(t.path("pipe.dat"))
            t.start()
            t.dismiss_about()
            make_unsaved(t)
            t.save_as("pipe.dat")
            t.wait_for(OVERWRITE)
            t.press("y")
            t.dismiss("Problem Opening File")
            self.assertTrue(stat.S_ISFIFO(os.lstat(t.path("pipe.dat")).st_mode))
            self.assertEqual(t.marker(), "*")


CHANGED_ON_DISK = "File Changed On Disk. Overwrite?"


class ChangedOnDisk(unittest.TestCase):
    def change_and_refuse_to_save(self, t):
        """Another program rewrites cur.dat; F2 asks, No keeps that file. Its bytes."""
        other = harness.image(0x33)
        t.write("cur.dat", other)
        os.utime(t.path("cur.dat"), (1000, 1000))
        t.press("F2")
        t.wait_for(CHANGED_ON_DISK)
        t.press("n")
        t.wait_gone(CHANGED_ON_DISK)
        self.assertEqual(t.read("cur.dat"), other)
        return other

    def test_save_asks_before_replacing_a_file_changed_since_it_was_opened(self):
        with Tarvo(files={"cur.dat": OLD_BYTES}, args=["cur.dat"]) as t:
            t.dismiss_about()
            make_unsaved(t)
            other = self.change_and_refuse_to_save(t)
            self.assertEqual(t.marker(), "*")
            self.assertIn("67.00", channel0_row(t))
            t.press("F2")
            t.wait_for(CHANGED_ON_DISK)
            t.press("y")
            t.dismiss("Saved!")
            self.assertNotEqual(t.read("cur.dat"), other)
            wait_gadgets(t, mark=" ")
            # Saved by this program: the next Save asks nothing.
            make_unsaved(t, rx_aux="71.9")
            t.press("F2")
            t.dismiss("Saved!")

    def test_hex_editor_save_asks_too(self):
        with Tarvo(files={"cur.dat": harness.z273_image()}, args=["cur.dat"]) as t:
            t.dismiss_about()
            t.press("M-e")
            t.wait_for("Manual Edit")
            t.press("m")
            t.wait_for("Address  0   1")
            self.change_and_refuse_to_save(t)
            t.assert_on_screen("Address  0   1")


class New(unittest.TestCase):
    def test_no_keeps_everything(self):
        with Tarvo(files={"cur.dat": harness.image(0xFF)}, args=["cur.dat"]) as t:
            t.dismiss_about()
            make_unsaved(t)
            t.press("M-f")
            t.wait_for("save As...")
            t.press("n")
            t.wait_for(LOSE_DATA)
            t.press("n")
            t.wait_gone(LOSE_DATA)
            self.assertIn("67.00", channel0_row(t))
            self.assertEqual(t.marker(), "*")
            self.assertEqual(file_gadget(t), "cur.dat")

    def test_yes_starts_afresh_and_keeps_the_type(self):
        with Tarvo(files={"rt85.dat": harness.rt85_image()}, args=["rt85.dat"]) as t:
            t.dismiss_about()
            # 7.5 kHz steps from 21.4 MHz below receive and 19.2 MHz below transmit
            make_unsaved(t, rx_aux="5", freq="70.025", tx_freq="70.0125")
            t.press("M-f")
            t.wait_for("save As...")
            t.press("n")
            t.wait_for(LOSE_DATA)
            t.press("y")
            t.wait_gone(LOSE_DATA)
            t.wait_until(lambda s: "70" not in channel0_row(t), "the channel to be cleared")
            wait_gadgets(t, "", " ")
            self.assertEqual(t.row(0)[36:58].rstrip(), "AWA Mobile-RT85")


class Leftovers(unittest.TestCase):
    def test_start_removes_spare_names_of_gone_saves_only(self):
        ended = subprocess.Popen(["true"])
        ended.wait()
        gone = ".tarvo-save-%d-0" % ended.pid
        living = ".tarvo-save-%d-0" % os.getpid()
        with Tarvo(files={gone: OLD_BYTES, living: OLD_BYTES}) as t:
            t.dismiss_about()
            self.assertFalse(t.path(gone).exists())
            self.assertEqual(t.read(living), OLD_BYTES)


if __name__ == "__main__":
    unittest.main()
