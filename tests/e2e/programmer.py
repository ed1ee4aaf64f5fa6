"""The programmer-unit simulator for end-to-end tests, and the steps of the Eprom menu.

    with Unit("--fault", "silence", chip=data) as unit:     # tarvo-unit on a pseudo-terminal
        with Tarvo(env=unit.env()) as t:                     # COM1 is the simulator
            ...
        unit.chip()   # the chip as the simulator holds it (stops it, so it is written out)
"""

import pathlib
import shutil
import signal
import subprocess
import tempfile
import time

from harness import BUILD

UNIT_PROGRAM = BUILD / "tarvo-unit"
START_TIMEOUT = 5.0

# The simulator's fixed behaviour that the tests rely on.
READ_BLOCK = 14          # data bytes per read block and per block request
FAULT_BLOCK_ADDRESS = 3 * READ_BLOCK   # a behaviour fault hits the 4th block
UNKNOWN_CODE = 0x87
CHIP_SIZE = 2048


class Unit:
    def __init__(self, *options, chip=None):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="tarvo-unit-"))
        self.link = self.dir / "com1"
        self.saved = self.dir / "chip-out.dat"
        args = [str(UNIT_PROGRAM), "--link", str(self.link), "--save", str(self.saved)]
        if chip is not None:
            loaded = self.dir / "chip-in.dat"
            loaded.write_bytes(chip)
            args += ["--load", str(loaded)]
        args += list(options)
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE)
        deadline = time.monotonic() + START_TIMEOUT
        while not self.link.exists():
            if self.proc.poll() is not None or time.monotonic() > deadline:
                raise AssertionError("tarvo-unit did not start: %s" % self.proc.stderr.read())
            time.sleep(0.02)

    def env(self, **more):
        env = {"TARVO_COM1": str(self.link)}
        env.update(more)
        return env

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            self.proc.wait(timeout=10)

    def chip(self):
        """The chip after everything the program did (the simulator writes it when it ends)."""
        self.stop()
        return self.saved.read_bytes()

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.proc.stderr.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


# ---- frames on the line, for the line-time floor ----

def frame(payload):
    line = bytearray([0x16, 0x10, 0x02])
    for b in payload:
        line.append(b)
        if b == 0x10:
            line.append(0x10)
    line += bytes([0x10, 0x03])
    check = 0
    for b in line:
        check ^= b
    line.append(check)
    return bytes(line)


def block_header(code, address, count):
    return bytes([code, address >> 8, address & 0xFF, count >> 8, count & 0xFF])


def type_line_bytes():
    """Bytes both sides put on the line for setting the type."""
    return len(frame([0x06, 0x01])) + len(frame([0x86, 0x01]))


def read_line_bytes(chip):
    """Bytes both sides put on the line for setting the type and reading the whole chip."""
    return type_line_bytes() + read_back_line_bytes(chip)


def read_back_line_bytes(chip):
    """Bytes both sides put on the line for reading the whole chip once the type is set."""
    total = len(frame(block_header(0x04, 0, CHIP_SIZE)))
    for address in range(0, CHIP_SIZE, READ_BLOCK):
        data = chip[address:address + READ_BLOCK]
        total += len(frame(block_header(0x84, address, len(data)) + data))
    total += len(frame(block_header(0x84, CHIP_SIZE, 0)))
    return total


def program_line_bytes(image):
    """Bytes both sides put on the line for setting the type and programming the whole chip."""
    total = type_line_bytes() + len(frame(block_header(0x03, 0, CHIP_SIZE)))
    for address in range(0, CHIP_SIZE, READ_BLOCK):
        count = min(READ_BLOCK, CHIP_SIZE - address)
        request = block_header(0x83, address, count)
        total += len(frame(request)) + len(frame(bytes([0x05]) + request[1:] + image[address:address + count]))
    total += len(frame(block_header(0x83, CHIP_SIZE, 0)))
    return total


def line_seconds(byte_count):
    return byte_count * 10 / 9600.0


# ---- driving the program ----

SUFFIX = "Press OK to continue"


def past_about_box(t):
    t.wait_for("Version 1.3.1")
    t.press("Enter")
    t.wait_gone("Version 1.3.1")


def eprom_menu(t, letter):
    t.press("M-e")
    t.wait_for("Version Info")
    t.press(letter)


def choose_file(t, title, name):
    t.wait_for(title)
    t.type(name)
    t.press("Enter")
    t.wait_gone(title)


def expect_box(t, *lines, timeout=None):
    """Waits for a message box showing every line, then closes it with Enter."""
    t.wait_until(lambda s: all(line in s for line in lines), " and ".join(map(repr, lines)),
                 timeout=timeout)
    screen = t.text()
    t.press("Enter")
    t.wait_until(lambda s: not all(line in s for line in lines), "the box to close")
    return screen


def _is_ok_note(screen):
    # The time-out note: an information box whose only text is "OK" (its button has a shadow).
    return "Information" in screen and SUFFIX not in screen and any(
        line.strip() == "OK" for row in screen.split("\n") for line in row.split("\u2502")[1:-1])


def expect_ok_note(t, timeout=None):
    t.wait_until(_is_ok_note, "the time-out note \"OK\"", timeout=timeout)
    t.press("Enter")
    t.wait_until(lambda s: not _is_ok_note(s), "the note to close")


def quit_program(t):
    t.press("M-x")
    return t.wait_exit()
