"""What a key changes is on the terminal with the pass that made the change, also when nothing
else on the screen moved; at rest the program sleeps until the next clock minute, so a change
held back would wait for it."""

import time
import unittest

from harness import Tarvo
from listkit import CHANNEL_ROW0, edit_channel_rx, z273_image

ABOUT = "Version 1.3.1"
CLOCK = (0, slice(75, 80))
# Well below the clock's minute, far above any pass.
BOUND = 5.0
# A stretch of rest watched on purpose: many times a polling window's period.
REST = 1.5


ORIGINAL_ROW = "5     146.9800     0          0             0"
EDITED_ROW = "5     147.0000     0          0             0"


class ChangesShown(unittest.TestCase):
    def setUp(self):
        self.t = Tarvo(args=["radio.dat"], files={"radio.dat": z273_image(rx={5: 146.98})})
        self.addCleanup(self.t.close)
        self.t.dismiss_about()

    def clock(self):
        row, cols = CLOCK
        return self.t.row(row)[cols]

    def shown_by_itself(self, key, shown):
        """Presses key and waits for shown(screen); False when the clock's minute turned in the
        meantime, whose redraw would have carried the change along."""
        before = self.clock()
        self.t.press(key)
        self.t.wait_until(shown, "the change on the screen", timeout=BOUND)
        return self.clock() == before

    def toggle_until_conclusive(self, steps):
        """Runs (key, shown) steps in a cycle until one step in a row was seen with the same
        clock minute before and after it (at most one minute turns within the bounds)."""
        for key, shown in steps * 2:
            if self.shown_by_itself(key, shown):
                return
        self.fail("the clock turned on every step")

    def test_undo_and_redo_keys_redraw_the_options_window_at_once(self):
        t = self.t
        t.press("M-o")
        t.wait_for("Scan Interval")
        t.press("h")
        t.wait_for("EPROM Heading")
        t.press("BTab")  # the model number is the last stop of the Tab cycle
        t.type("1a2b")
        t.press("Enter")
        t.wait_for("Model: 1A2B")
        # Undo and redo change the windows and nothing else: no dialog closes, no menu.
        self.toggle_until_conclusive([
            ("M-BSpace", lambda s: "Model: 1A2B" not in s),
            ("C-y", lambda s: "Model: 1A2B" in s),
        ])

    def test_undo_and_redo_keys_redraw_the_channel_list_at_once(self):
        edit_channel_rx(self.t, 5, "147", EDITED_ROW)
        self.toggle_until_conclusive([
            ("M-BSpace", lambda s: self.channel_row(s, 5) == ORIGINAL_ROW),
            ("C-y", lambda s: self.channel_row(s, 5) == EDITED_ROW),
        ])

    def test_at_rest_the_program_does_not_wake(self):
        pid = self.t.pid()
        for _ in range(2):
            before = self.clock(), wake_ups(pid)
            time.sleep(REST)
            after = self.clock(), wake_ups(pid)
            if after[0] == before[0]:
                self.assertEqual(after[1], before[1],
                                 "woke %d times in %.1f s" % (after[1] - before[1], REST))
                return
        self.fail("the clock turned on every look")

    @staticmethod
    def channel_row(screen, channel):
        return screen.split("\n")[CHANNEL_ROW0 + channel][2:59].rstrip()


def wake_ups(pid):
    """How often the program's main thread has gone to sleep and woken again."""
    with open("/proc/%d/task/%d/status" % (pid, pid)) as status:
        for line in status:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    raise AssertionError("no context switches in the status of %d" % pid)


if __name__ == "__main__":
    unittest.main()
