"""What the programmer tests share: the test case that starts the program against the
simulator, images that cannot be mistaken for one another, and the texts they look for."""

import random
import time
import unittest

from harness import Tarvo
from programmer import Unit, eprom_menu, line_seconds, past_about_box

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
