"""End-to-end harness: runs the real program in a private tmux server and drives it.

Every test gets its own tmux server (own socket, own TMUX_TMPDIR), an 80 x 25 pane, a fresh
temporary working directory and an environment made from scratch, so tests never see each
other, the user's tmux or the user's files. Works without a terminal (CI): tmux runs detached.

    import unittest
    from harness import Tarvo

    class Startup(unittest.TestCase):
        def test_about_box(self):
            with Tarvo() as t:                    # build/tarvo in a new temp dir
                t.wait_for("Version 1.3.1")       # bounded poll of the screen
                t.press("Enter")                  # one key per send-keys call
                t.wait_gone("Version 1.3.1")
                t.press("M-x")                    # Alt-X
                self.assertEqual(t.wait_exit(), 0)

Starting:
    Tarvo(args=(), env=None, files=None, start=True, width=80, height=25, observe_end=False)
        args   command-line arguments of the program
        env    extra or replaced environment variables; a value of None removes one,
               "{workdir}" in a value stands for the work folder.
               Defaults: LC_ALL=C.UTF-8, HOME=<workdir>, PATH, TERM (tmux's),
               TARVO_COM1/TARVO_COM2 = missing devices in the workdir,
               TARVO_PRN = <workdir>/printer.out; COMSPEC and SHELL unset.
        files  {relative name: bytes or str, or (data, mode)} written into the workdir
               before the start
        start  False to prepare files first and call start() yourself
        observe_end  True to see how the program leaves the terminal: its standard error
               goes to a file, the terminal's modes are noted before and after it, and the
               pane stays alive afterwards (a dead pane shows no cursor)
    t.program  the program to run (default PROGRAM); may be changed before start()
    t.workdir (pathlib.Path), t.path(name), t.write(name, data, mode=None), t.read(name)

Keys and mouse (the screen's columns and rows count from 0, as screen() lists them):
    t.press("Enter", "Down", "F3", "M-x", "Escape", "Tab", "BTab", "Space", "C-y", "a")
        tmux key names; a one-character string is sent as that character
    t.type("146.98")               each character on its own
    t.burst("Enter", "M-x", "a")   all keys in one send-keys call: they arrive at once
    t.raw(b"\x1b[")                these bytes as they are, and no waiting after them
    Every other input call returns once the program has read it and sleeps again (its answer
    is then on its way to the screen), or after KEY_PAUSE at most.
    t.click(col, row), t.double_click(col, row), t.right_click(col, row)
        a double click's presses are DOUBLE_CLICK_GAP apart, as a hand makes them
    t.mouse(button, col, row, press=True)   raw xterm SGR report (button 0 left, 2 right)

Screen:
    t.screen() -> list of rows        t.text() -> the screen as one string
    t.row(n)                          t.find(text) -> (col, row) or None
    t.styles(row) -> one style tuple per column (SGR state: fg, bg, bold, reverse, ...)
    t.wait_for(text, timeout=None) -> screen text; AssertionError with the screen on timeout;
        the screen returned is one the terminal had finished painting (two looks alike)
    t.wait_gone(text), t.wait_until(predicate, what)   predicate gets the screen text
    t.assert_on_screen(text), t.assert_not_on_screen(text)

Common steps of the program:
    t.dismiss_about()              waits for the start-up About box and closes it
    t.open_file(name)              F3, types the name, Enter (no waiting afterwards)
    t.save_as(name)                File menu, save As..., types the name, Enter
    t.help_probe() -> screen       F1, waits for the help window, returns the screen, Esc;
                                   events run in order, so whatever was typed before has
                                   been handled when the window shows
    t.edit_channel0(rx_aux, rx_freq=None, tx_freq=None)
                                   Enter on the focused channel row, types the values, OK

End:
    t.wait_exit(timeout=None) -> the program's exit code
    with observe_end=True, once it ended:
    t.stderr() -> what the program wrote on standard error
    t.tty_modes() -> (before, after): the terminal's modes (stty -g) around the program
    t.pane_flags("alternate_on", "cursor_flag", ...) -> {name: value} of tmux's pane formats
    t.hang_up()  closes the terminal under the running program (the tmux server ends; the
               work folder stays)
    t.wait_process_gone(pid, timeout=None)
    t.exit_code() -> code or None while running
    t.pid() -> process id of the running program (for /proc readings), or None
    t.close()  (also on leaving the with-block) kills the tmux server and removes the workdir
               (kept when TARVO_E2E_KEEP=1)

Image fixtures: image(fill=0xFF, at_0x410=0x61, ...) 2048 bytes with single bytes set;
rt85_image() (band code 0x61) and z273_image() (band code 0x12) decode as those radios.

The program is TARVO_BUILD_DIR/tarvo (CTest sets TARVO_BUILD_DIR; default <repo>/build).
"""

import fcntl
import itertools
import os
import pathlib
import re
import select
import shlex
import shutil
import struct
import subprocess
import tempfile
import termios
import time

REPO = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(os.environ.get("TARVO_BUILD_DIR", REPO / "build")).resolve()
PROGRAM = BUILD / "tarvo"

DEFAULT_TIMEOUT = float(os.environ.get("TARVO_E2E_TIMEOUT", "10"))
# Longest wait for the program to take a key and go back to sleep; a program that is busy for
# longer is left to the screen waits that follow.
KEY_PAUSE = 1.0
# Screen polls start at the first and back off to the second.
FIRST_POLL = 0.002
POLL_INTERVAL = 0.02
# From the first click of a double click to the second.
DOUBLE_CLICK_GAP = 0.1
# How often the program's state is looked at while a key is on its way.
SETTLE_POLL = 0.001

_counter = itertools.count()


class Tarvo:
    def __init__(self, args=(), env=None, files=None, start=True, width=80, height=25,
                 observe_end=False):
        self.args = [str(a) for a in args]
        self.observe_end = observe_end
        self.program = PROGRAM
        self.width = width
        self.height = height
        self.workdir = pathlib.Path(tempfile.mkdtemp(prefix="tarvo-e2e-"))
        self._control = pathlib.Path(tempfile.mkdtemp(prefix="tarvo-tmux-"))
        self._socket = "tarvo%d_%d" % (os.getpid(), next(_counter))
        self._rc_file = self._control / "exit-code"
        self._env = self._environment(env or {})
        self._running = False
        for name, data in (files or {}).items():
            if isinstance(data, tuple):
                self.write(name, *data)
            else:
                self.write(name, data)
        if start:
            self.start()

    # ---- context ----

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def __del__(self):
        self.close()

    # ---- files ----

    def path(self, name):
        return self.workdir / name

    def write(self, name, data, mode=None):
        target = self.path(name)
        target.parent.mkdir(parents=True, exist_ok=True)
        if isinstance(data, str):
            data = data.encode()
        target.write_bytes(data)
        if mode is not None:
            target.chmod(mode)
        return target

    def read(self, name):
        return self.path(name).read_bytes()

    # ---- running ----

    def _environment(self, overrides):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": str(self.workdir),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "TARVO_COM1": str(self.workdir / "no-com1"),
            "TARVO_COM2": str(self.workdir / "no-com2"),
            "TARVO_PRN": str(self.workdir / "printer.out"),
        }
        for name, value in overrides.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = str(value).replace("{workdir}", str(self.workdir))
        return env

    def _tmux_argv(self):
        return ["tmux", "-u", "-L", self._socket, "-f", "/dev/null"]

    def _tmux_env(self):
        return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C.UTF-8",
                "TMUX_TMPDIR": str(self._control)}

    def _tmux(self, *args, check=True):
        return subprocess.run(self._tmux_argv() + list(args), env=self._tmux_env(),
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, check=check, text=True)

    def _command(self, *args):
        """Output of a tmux command, through the control client while the session runs."""
        usable = not getattr(self, "_client_failed", False)
        if usable and getattr(self, "_running", False) and all(_plain_word(a) for a in args):
            try:
                if getattr(self, "_client", None) is None:
                    self._client = _ControlClient(self._tmux_argv(), self._tmux_env())
                return self._client.run(" ".join("'%s'" % a for a in args))
            except OSError:
                # Once in trouble, tmux runs as a process for the rest of the run.
                self._drop_client()
                self._client_failed = True
        return self._tmux(*args).stdout

    def _drop_client(self):
        if getattr(self, "_client", None) is not None:
            self._client.close()
            self._client = None

    def _wrapper(self):
        # The pane runs this script: the program in the chosen environment, then its exit
        # code into a file (written whole, then renamed, so a reader never sees half of it).
        assignments = " ".join(shlex.quote("%s=%s" % kv) for kv in sorted(self._env.items()))
        command = " ".join(shlex.quote(a) for a in [str(self.program)] + self.args)
        rc = shlex.quote(str(self._rc_file))
        before, after, hold = "", "", ""
        if self.observe_end:
            command += " 2>%s" % shlex.quote(str(self._control / "stderr"))
            before = "stty -g > %s\n" % shlex.quote(str(self._control / "tty-before"))
            after = "stty -g > %s\n" % shlex.quote(str(self._control / "tty-after"))
            hold = "exec sleep 3600\n"
        script = self._control / "run.sh"
        script.write_text(
            "#!/bin/sh\n"
            "cd %s || exit 1\n"
            "%s"
            "env -i TERM=\"$TERM\" %s %s\n"
            "code=$?\n"
            "%s"
            "echo $code > %s.tmp && mv %s.tmp %s\n"
            "%s"
            % (shlex.quote(str(self.workdir)), before, assignments, command, after,
               rc, rc, rc, hold))
        script.chmod(0o755)
        return script

    def start(self):
        if not pathlib.Path(self.program).exists():
            raise AssertionError("program not built: %s" % self.program)
        script = self._wrapper()
        # The pane stays after the program ends, so its last screen can still be read.
        self._running = True
        self._tmux("new-session", "-d", "-s", "tarvo", "-x", str(self.width),
                   "-y", str(self.height), "-c", str(self.workdir), "/bin/sh", str(script),
                   ";", "set-option", "-g", "remain-on-exit", "on")
        return self

    def close(self):
        self._drop_client()
        if getattr(self, "_pane_tty", None) is not None:
            os.close(self._pane_tty)
            self._pane_tty = None
        if getattr(self, "_socket", None) is None:
            return
        if getattr(self, "_running", False):
            self._tmux("kill-server", check=False)
            self._running = False
        if os.environ.get("TARVO_E2E_KEEP") != "1":
            shutil.rmtree(self.workdir, ignore_errors=True)
        shutil.rmtree(self._control, ignore_errors=True)
        self._socket = None

    # ---- input ----

    def press(self, *keys):
        for key in keys:
            before = self._reads()
            if len(key) == 1:
                self._command("send-keys", "-t", "tarvo", "-H", *("%02x" % b for b in key.encode()))
            else:
                self._command("send-keys", "-t", "tarvo", key)
            self._settle(before)

    def type(self, text):
        for ch in text:
            self.press(ch)

    def burst(self, *keys):
        before = self._reads()
        # A lone ";" would end the tmux command.
        self._tmux("send-keys", "-t", "tarvo", *("\\;" if key == ";" else key for key in keys))
        self._settle(before)

    def raw(self, data):
        self._command("send-keys", "-t", "tarvo", "-H", *("%02x" % b for b in data))

    def mouse(self, button, col, row, press=True):
        report = "\x1b[<%d;%d;%d%s" % (button, col + 1, row + 1, "M" if press else "m")
        before = self._reads()
        self.raw(report.encode())
        self._settle(before)

    # ---- the program taking its input ----

    def _program_pid(self):
        """The running program's process id, looked up once and checked on every use."""
        pid = getattr(self, "_known_pid", None)
        if pid is None or not _is_program(pid, self.program):
            pid = self._known_pid = self.pid()
        return pid

    def _reads(self):
        """Bytes the program's main thread has read so far, or None without a program (the
        pane runs something else, or the program is not in the foreground of its terminal)."""
        pid = self._program_pid()
        if pid is None:
            return None
        try:
            stat = _stat_fields(pid)
            # A child (the command interpreter) takes the keys.
            if stat[2] != stat[5] or _children(pid):
                return None
            return _main_thread_reads(pid)
        except (OSError, IndexError, ValueError):
            return None

    def _settle(self, before):
        """Waits until the program has read what was just sent and sleeps again, waiting for
        more: everything it did with the input is then on its way to the screen. Without a
        program reading, until the terminal's input is taken."""
        deadline = time.monotonic() + KEY_PAUSE
        while time.monotonic() < deadline:
            if before is None:
                if self._input_taken():
                    return
            else:
                pid = self._program_pid()
                if pid is None:
                    return
                try:
                    if (_main_thread_reads(pid) > before and _stat_fields(pid)[0] == "S"
                            and self._input_taken()):
                        return
                except (OSError, IndexError, ValueError):
                    return
            time.sleep(SETTLE_POLL)

    def _input_taken(self):
        """Whether no byte waits unread in the pane's terminal."""
        fd = getattr(self, "_pane_tty", None)
        if fd is None:
            name = self._tmux("display-message", "-p", "-t", "tarvo", "#{pane_tty}",
                              check=False).stdout.strip()
            try:
                fd = self._pane_tty = os.open(name, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
            except OSError:
                return True
        try:
            waiting = fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0")
        except OSError:
            return True
        return struct.unpack("i", waiting)[0] == 0

    def click(self, col, row, button=0):
        self.mouse(button, col, row, True)
        self.mouse(button, col, row, False)

    def right_click(self, col, row):
        self.click(col, row, button=2)

    def double_click(self, col, row, button=0):
        self.click(col, row, button)
        # Timed on purpose: a hand's double click, slower than the fastest double-click setting.
        time.sleep(DOUBLE_CLICK_GAP)
        self.click(col, row, button)

    # ---- screen ----

    def screen(self):
        out = self._command("capture-pane", "-p", "-t", "tarvo")
        rows = out.split("\n")[:self.height]
        return [r.ljust(self.width) for r in rows] + [" " * self.width] * (self.height - len(rows))

    def text(self):
        return "\n".join(self.screen())

    def row(self, n):
        return self.screen()[n]

    def find(self, text):
        for number, line in enumerate(self.screen()):
            col = line.find(text)
            if col >= 0:
                return col, number
        return None

    def styles(self, row):
        out = self._command("capture-pane", "-p", "-e", "-t", "tarvo")
        lines = out.split("\n")
        return _parse_styles(lines[row] if row < len(lines) else "", self.width)

    def wait_until(self, predicate, what, timeout=None):
        deadline = time.monotonic() + (timeout or DEFAULT_TIMEOUT)
        for pause in _poll_pauses():
            screen = self.text()
            # A screen the terminal is still painting differs from the next look at it.
            if predicate(screen) and self.text() == screen:
                return screen
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s; screen:\n%s" % (what, screen))
            time.sleep(pause)

    def wait_for(self, text, timeout=None):
        return self.wait_until(lambda s: text in s, repr(text), timeout)

    def wait_gone(self, text, timeout=None):
        return self.wait_until(lambda s: text not in s, "%r to go" % text, timeout)

    def assert_on_screen(self, text):
        screen = self.text()
        if text not in screen:
            raise AssertionError("%r not on screen:\n%s" % (text, screen))

    def assert_not_on_screen(self, text):
        screen = self.text()
        if text in screen:
            raise AssertionError("%r on screen:\n%s" % (text, screen))

    # ---- common steps of the program ----

    def dismiss(self, text, key="Enter"):
        """Waits for a box showing text and closes it with key."""
        self.wait_for(text)
        self.press(key)
        self.wait_gone(text)

    def marker(self):
        """The unsaved-data marker of the status row."""
        return marker_of(self.text())

    def wait_marker(self, shown):
        self.wait_until(lambda s: marker_of(s) == shown, "the changed marker %r" % shown)

    def choose_entry(self, menu_key, entry, letter, title):
        """Opens a menu by its key, waits for one of its entries, picks an entry by its hot letter
        and waits for the title of what it opens."""
        self.press(menu_key)
        self.wait_for(entry)
        self.press(letter)
        self.wait_for(title)

    def file_command(self, letter, title):
        self.choose_entry("M-f", "Compare...", letter, title)

    def system_command(self, letter, title):
        self.choose_entry("M-space", "Colours...", letter, title)

    def dismiss_about(self):
        self.wait_for("Version 1.3.1")
        self.press("Enter")
        self.wait_gone("Version 1.3.1")

    def open_file(self, name):
        self.press("F3")
        self.wait_for("Open a File")
        self.type(name)
        self.press("Enter")

    def save_as(self, name):
        self.press("M-f")
        self.wait_for("save As...")
        self.press("a")
        self.wait_for("Save File As")
        self.type(name)
        self.press("Enter")

    def help_probe(self):
        self.press("F1")
        screen = self.wait_until(lambda s: "─ Help ─" in s, "the help window")
        self.press("Escape")
        self.wait_until(lambda s: "─ Help ─" not in s, "the help window to close")
        return screen

    def edit_channel0(self, rx_aux, rx_freq=None, tx_freq=None):
        # The dialog opens on RX Aux; Tab goes on to TX Freq, and RX Freq is the last stop.
        self.press("Enter")
        self.wait_for("Channel Settings")
        self.type(rx_aux)
        if tx_freq is not None:
            self.press("Tab")
            self.type(tx_freq)
            self.press("BTab")
        if rx_freq is not None:
            self.press("BTab")
            self.type(rx_freq)
        self.press("Enter")
        self.wait_gone("Channel Settings")

    # ---- exit ----

    def exit_code(self):
        try:
            return int(self._rc_file.read_text())
        except (FileNotFoundError, ValueError):
            return None

    def wait_exit(self, timeout=None):
        deadline = time.monotonic() + (timeout or DEFAULT_TIMEOUT)
        for pause in _poll_pauses():
            code = self.exit_code()
            if code is not None:
                return code
            if time.monotonic() > deadline:
                raise AssertionError("program did not end; screen:\n%s" % self.text())
            time.sleep(pause)

    def stderr(self):
        return (self._control / "stderr").read_text()

    def tty_modes(self):
        return ((self._control / "tty-before").read_text(),
                (self._control / "tty-after").read_text())

    def pane_flags(self, *names):
        out = self._tmux("display-message", "-p", "-t", "tarvo",
                         " ".join("#{%s}" % n for n in names)).stdout.split()
        return dict(zip(names, out))

    def hang_up(self):
        self._drop_client()
        self._tmux("kill-server", check=False)
        self._running = False

    def wait_process_gone(self, pid, timeout=None):
        deadline = time.monotonic() + (timeout or DEFAULT_TIMEOUT)
        pauses = _poll_pauses()
        while _is_program(pid, self.program):
            if time.monotonic() > deadline:
                raise AssertionError("process %d did not end" % pid)
            time.sleep(next(pauses))

    def pid(self):
        """Process id of the running program, or None."""
        out = self._tmux("list-panes", "-t", "tarvo", "-F", "#{pane_pid}", check=False).stdout
        pending = [int(p) for p in out.split()]
        while pending:
            pid = pending.pop()
            if _is_program(pid, self.program):
                return pid
            pending.extend(_children(pid))
        return None


class _ControlClient:
    """A tmux control-mode client on the session: each command is a line to the running client
    instead of a new tmux process (a look at the screen in well under a millisecond). It does
    not change the window's size. Any trouble (no answer in time, the client gone) is an
    OSError, after which the caller runs tmux as a process again."""

    ANSWER_WAIT = 2.0

    def __init__(self, argv, env):
        self.process = subprocess.Popen(argv + ["-C", "attach-session", "-t", "tarvo"], env=env,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        self.pending = b""
        try:
            self._answer()  # to the attach itself
            # Only the answers to commands, not the pane's output as it comes.
            self.run("refresh-client -f no-output")
        except OSError:
            self.close()
            raise

    def run(self, line):
        """The command's output; OSError when it failed or the client is in trouble."""
        try:
            self.process.stdin.write((line + "\n").encode())
            self.process.stdin.flush()
        except (OSError, ValueError) as error:
            raise OSError("tmux control client gone") from error
        return self._answer()

    def _line(self, deadline):
        fd = self.process.stdout.fileno()
        while b"\n" not in self.pending:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([fd], [], [], left)[0]:
                raise OSError("no answer from the tmux control client")
            chunk = os.read(fd, 65536)
            if not chunk:
                raise OSError("tmux control client gone")
            self.pending += chunk
        line, _, self.pending = self.pending.partition(b"\n")
        return line.decode("utf-8", "replace")

    def _answer(self):
        deadline = time.monotonic() + self.ANSWER_WAIT
        lines, guard = [], None
        while True:
            line = self._line(deadline)
            fields = line.split()
            if guard is None:
                if fields and fields[0] == "%begin":
                    guard = fields[1:3]
            elif fields and fields[0] in ("%end", "%error") and fields[1:3] == guard:
                if fields[0] == "%error":
                    raise OSError("tmux: %s" % "\n".join(lines).strip())
                return "".join(l + "\n" for l in lines)
            else:
                lines.append(line)

    def close(self):
        self.process.kill()
        self.process.wait()
        for pipe in (self.process.stdin, self.process.stdout):
            try:
                pipe.close()
            except OSError:
                pass


def _poll_pauses():
    """Pauses between the looks of a bounded poll: short at first, when the answer is near."""
    pause = FIRST_POLL
    while True:
        yield pause
        pause = min(2 * pause, POLL_INTERVAL)


def _plain_word(arg):
    """Whether a tmux argument goes through a control client's command line as it is."""
    return arg and not any(c in arg for c in "'\\;\n")


def _stat_fields(pid, tid=None):
    """The fields of a process's (or one of its threads') stat line from the state on."""
    path = "/proc/%d/stat" % pid if tid is None else "/proc/%d/task/%d/stat" % (pid, tid)
    with open(path) as stat:
        return stat.read().rsplit(")", 1)[1].split()


def _main_thread_reads(pid):
    """Bytes read by the program's main thread (the one that reads the terminal)."""
    with open("/proc/%d/task/%d/io" % (pid, pid)) as io:
        for line in io:
            if line.startswith("rchar:"):
                return int(line.split()[1])
    raise ValueError("no rchar")


def _is_program(pid, program):
    """Whether pid is a living (not a zombie) process of program."""
    try:
        return pathlib.Path("/proc/%d/exe" % pid).resolve() == pathlib.Path(program).resolve()
    except OSError:
        return False


def _children(pid):
    try:
        tasks = pathlib.Path("/proc/%d/task" % pid).iterdir()
        return [int(c) for t in tasks for c in (t / "children").read_text().split()]
    except OSError:
        return []


_SGR = re.compile(r"\x1b\[([0-9;:]*)m")
_OTHER_ESCAPE = re.compile(r"\x1b(\[[0-9;?]*[A-Za-z]|\][^\x07]*\x07|[()][0-9A-Za-z])")


def _apply_sgr(state, params):
    codes = [int(p) if p else 0 for p in params.replace(":", ";").split(";")] or [0]
    fg, bg, attrs = state
    attrs = set(attrs)
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            fg, bg, attrs = None, None, set()
        elif c in (38, 48) and i + 1 < len(codes):
            if codes[i + 1] == 5 and i + 2 < len(codes):
                value, i = ("idx", codes[i + 2]), i + 2
            elif codes[i + 1] == 2 and i + 4 < len(codes):
                value, i = ("rgb",) + tuple(codes[i + 2:i + 5]), i + 4
            else:
                value = None
            if c == 38:
                fg = value
            else:
                bg = value
        elif 30 <= c <= 37 or 90 <= c <= 97:
            fg = ("idx", c - 30 if c < 90 else c - 82)
        elif c == 39:
            fg = None
        elif 40 <= c <= 47 or 100 <= c <= 107:
            bg = ("idx", c - 40 if c < 100 else c - 92)
        elif c == 49:
            bg = None
        elif 1 <= c <= 9:
            attrs.add(c)
        elif 21 <= c <= 29:
            attrs.discard(c - 20)
            if c == 22:
                attrs.discard(2)
        i += 1
    return fg, bg, frozenset(attrs)


def _parse_styles(line, width):
    state = (None, None, frozenset())
    cells = []
    pos = 0
    while pos < len(line):
        match = _SGR.match(line, pos)
        if match:
            state = _apply_sgr(state, match.group(1))
            pos = match.end()
            continue
        other = _OTHER_ESCAPE.match(line, pos)
        if other:
            pos = other.end()
            continue
        cells.append(state)
        pos += 1
    plain = (None, None, frozenset())
    return (cells + [plain] * width)[:width]


def marker_of(screen):
    """The unsaved-data marker of the status row of a screen's text."""
    return screen.split("\n")[24][58]


def image(fill=0xFF, **bytes_at):
    """A 2048-byte image of fill bytes with single bytes set: image(fill, at_0x410=0x61)."""
    data = bytearray([fill]) * 2048
    for name, value in bytes_at.items():
        data[int(name[len("at_"):], 16)] = value
    return bytes(data)


def rt85_image():
    """A decodable RT 85 image: blank but for band code 0x61 (RT 85 band 1, modifier 3)."""
    return image(at_0x410=0x61)


def z273_image():
    """A decodable Z-273 image: blank but for band code 0x12 (band 2, modifier 2)."""
    return image(at_0x410=0x12)
