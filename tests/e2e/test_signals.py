"""Stop signals: the link closed, the terminal given back as it was, unsaved changes in a
recovery image, and the exit code 128 + the signal's number."""

import os
import shutil
import signal
import unittest

from harness import Tarvo
from programmer import Unit
from test_files import make_unsaved, wait_gadgets

EXPECTED = "expected.dat"
SAVED_AS = "plan.dat"
CHANNEL_DIALOG = "Channel Settings"
NOTICE = "tarvo: unsaved changes saved to "


def save_as(t, name):
    t.save_as(name)
    t.dismiss("Saved!")


def leave_unsaved(t, current_file):
    """Leaves the model unsaved as EXPECTED holds it; current_file (when given) holds
    something else, otherwise New forgot the name."""
    make_unsaved(t)
    save_as(t, EXPECTED)
    if current_file:
        make_unsaved(t, "71.9")
        save_as(t, current_file)
    else:
        t.press("M-f")
        t.wait_for("save As...")
        t.press("n")
        wait_gadgets(t, name="")
    make_unsaved(t)


def open_something(t, what):
    if what == "channel dialog":
        t.press("Enter")
        t.wait_for(CHANNEL_DIALOG)
    elif what == "message box":
        t.press("M-x")
        t.wait_for("Save Data Before Quiting?")
    elif what == "file dialog":
        t.press("F3")
        t.wait_for("Open a File")


def child_running(pid, name):
    """The process id of a child of pid whose command line holds name, or None."""
    try:
        children = open("/proc/%d/task/%d/children" % (pid, pid)).read().split()
    except OSError:
        return None
    for child in children:
        try:
            if name in open("/proc/%s/cmdline" % child, "rb").read():
                return int(child)
        except OSError:
            pass
    return None


class StopSignals(unittest.TestCase):
    def assert_terminal_restored(self, t):
        flags = t.pane_flags("alternate_on", "mouse_any_flag", "cursor_flag")
        self.assertEqual(flags, {"alternate_on": "0", "mouse_any_flag": "0", "cursor_flag": "1"})
        before, after = t.tty_modes()
        self.assertEqual(after, before)

    def test_each_signal_wherever_the_program_is(self):
        # signal, unsaved work (None, "current file", "no file"), what is open when it comes
        cases = [
            (signal.SIGTERM, "current file", None),
            (signal.SIGINT, "no file", "channel dialog"),
            (signal.SIGQUIT, None, "file dialog"),
            (signal.SIGHUP, "current file", "message box"),
            (signal.SIGTERM, None, "channel dialog"),
            (signal.SIGHUP, None, None),
        ]
        for sig, unsaved, opened in cases:
            with self.subTest(signal=sig.name, unsaved=unsaved, opened=opened), \
                    Tarvo(observe_end=True) as t:
                t.dismiss_about()
                if unsaved:
                    leave_unsaved(t, SAVED_AS if unsaved == "current file" else None)
                open_something(t, opened)
                os.kill(t.pid(), sig)
                self.assertEqual(t.wait_exit(), 128 + sig)
                self.assert_terminal_restored(t)
                recovery = [p.name for p in t.workdir.glob("*.save")]
                if not unsaved:
                    self.assertEqual(recovery, [])
                    self.assertEqual(t.stderr(), "")
                    continue
                name = SAVED_AS + ".save" if unsaved == "current file" else "tarvo.save"
                self.assertEqual(recovery, [name])
                self.assertEqual(t.read(name), t.read(EXPECTED))
                if unsaved == "current file":
                    self.assertNotEqual(t.read(SAVED_AS), t.read(EXPECTED))
                # The current file is known by its full path, the fallback by its name.
                shown = str(t.path(name)) if unsaved == "current file" else name
                self.assertEqual(t.stderr().splitlines(), [NOTICE + shown])

    def test_recovery_falls_back_to_the_working_folder(self):
        with Tarvo(observe_end=True, files={"sub/keep": ""}) as t:
            t.dismiss_about()
            leave_unsaved(t, "sub/plan.dat")
            # The current file's folder becomes a plain file: nothing can be made in it.
            shutil.rmtree(t.path("sub"))
            t.write("sub", "not a folder")
            os.kill(t.pid(), signal.SIGTERM)
            self.assertEqual(t.wait_exit(), 128 + signal.SIGTERM)
            self.assertEqual(t.read("tarvo.save"), t.read(EXPECTED))
            self.assertEqual(t.stderr().splitlines(), [NOTICE + "tarvo.save"])

    def test_during_a_programmer_exchange(self):
        with Unit("--fault", "silence") as unit, Tarvo(env=unit.env(), observe_end=True) as t:
            t.dismiss_about()
            leave_unsaved(t, SAVED_AS)
            t.press("M-e")
            t.wait_for("Version Info")
            t.press("i")
            t.wait_for("Press ESC or CANCEL to Exit Communications")
            os.kill(t.pid(), signal.SIGTERM)
            self.assertEqual(t.wait_exit(), 128 + signal.SIGTERM)
            self.assert_terminal_restored(t)
            self.assertEqual(t.read(SAVED_AS + ".save"), t.read(EXPECTED))

    def test_during_a_print_to_a_command_that_never_reads(self):
        with Tarvo(env={"TARVO_PRN": "|sleep 30"}, observe_end=True) as t:
            t.dismiss_about()
            leave_unsaved(t, SAVED_AS)
            t.press("M-f")
            t.wait_for("Hex Print...")
            t.press("p")
            t.dismiss("WARNING: Data Has Changed. Save First?", "n")
            # No file chosen: what is in memory is printed, and stays unsaved. The screen is not
            # drawn again while the print runs.
            t.wait_for("Print a File")
            t.press("Escape")
            t.wait_until(lambda s: child_running(t.pid(), b"sleep"), "the print command")
            command = child_running(t.pid(), b"sleep")
            self.addCleanup(os.kill, command, signal.SIGKILL)
            os.kill(t.pid(), signal.SIGTERM)
            # A bound for a hang: the command would hold the program for 30 s.
            self.assertEqual(t.wait_exit(timeout=5), 128 + signal.SIGTERM)
            self.assert_terminal_restored(t)
            self.assertEqual(t.read(SAVED_AS + ".save"), t.read(EXPECTED))

    def test_terminal_gone(self):
        # The terminal hangs up under the program: nothing can be written to it any more, and
        # the program must still save the work and end.
        with Tarvo(observe_end=True) as t:
            t.dismiss_about()
            leave_unsaved(t, SAVED_AS)
            pid = t.pid()
            t.hang_up()
            t.wait_process_gone(pid)
            self.assertEqual(t.read(SAVED_AS + ".save"), t.read(EXPECTED))


if __name__ == "__main__":
    unittest.main()
