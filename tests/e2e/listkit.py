"""Images and screen places for driving the channel list and the two scan lists."""

from harness import Tarvo, image

ABOUT = "Version 1.3.1"
IMAGE = "radio.dat"

# Band 2 without a modifier: 136..174 MHz on a 5 kHz raster, receive IF 21.4 MHz below.
Z273_BAND2 = 0x02
# RT 85 band 1, modifier 3: receive IF 21.4 MHz above, 7.5 kHz reference.
RT85_BAND1_MOD3 = 0x61

# Screen rows and columns (0-based) of the windows at their places.
CHANNEL_ROW0 = 14          # channel 0 while the list shows its top
CHANNEL_VISIBLE = 9
SCAN_ROW0 = 3              # entry 1 while a scan list shows its top
SCAN_VISIBLE = 8
SCAN_A_TEXT = slice(1, 15)
SCAN_B_TEXT = slice(17, 31)
FILE_NAME = (slice(60, 80), 24)

# The "Channel Settings" dialog: its input row and the channel number.
CHANNEL_DIALOG = "Channel Settings"
CHANNEL_VALUES_ROW = 6
CHANNEL_NUMBER = slice(5, 9)
# The scan entry dialog: its entry number.
SCAN_DIALOG_MARK = "Previous"
SCAN_NUMBER = (15, slice(7, 11))


def bcd(value):
    return (value // 10) * 16 + value % 10


def _word(v, aux=0):
    bits = (aux << 17) | v
    return (((bin(bits).count("1") & 1) << 22) | bits).to_bytes(3, "big")


def _slot(channel):
    return 64 * (channel // 10) + 4 * (channel % 10)


def z273_image(rx=None, scan_a=(), scan_b=()):
    """Band 2 image; rx maps channels to receive frequencies (MHz, no tone, receive only)."""
    data = bytearray(image(at_0x410=Z273_BAND2))
    for channel, mhz in (rx or {}).items():
        n = round((mhz - 21.4) / 0.005)
        v = (n // 64) * 128 + n % 64          # divider split 64 / 128
        data[_slot(channel) + 1:_slot(channel) + 4] = _word(v)
        data[0x200 + _slot(channel)] = 0x00   # no tone
    for j, channel in enumerate(scan_a):
        data[4 * j] = bcd(channel)
    for j, channel in enumerate(scan_b):
        data[0x100 + 4 * j] = bcd(channel)
    return bytes(data)


def rt85_image(rx=None, scan_a=()):
    """RT 85 image (band 1, modifier 3); rx as for z273_image."""
    data = bytearray(image(at_0x410=RT85_BAND1_MOD3))
    for channel, mhz in (rx or {}).items():
        n = round((mhz + 21.4) / 0.0075)
        v = (n // 32) * 128 + n % 32          # divider split 32 / 128
        data[_slot(channel) + 1:_slot(channel) + 4] = _word(v)
    for j, channel in enumerate(scan_a):
        data[4 * j] = bcd(channel)
    return bytes(data)


def start(test, data, **kwargs):
    """The program on the image file `data`, past its About box."""
    t = Tarvo(args=[IMAGE], files={IMAGE: data}, **kwargs)
    test.addCleanup(t.close)
    t.wait_for(ABOUT)
    t.press("Enter")
    t.wait_gone(ABOUT)
    return t


def save_and_reopen(test, t):
    """Saves the image with F2, quits and starts the program again on the saved file."""
    t.press("F2")
    t.dismiss("Saved!")
    t.wait_marker(" ")
    t.press("M-x")
    test.assertEqual(t.wait_exit(), 0)
    return start(test, t.read(IMAGE))


def fill(t, text):
    """Replaces the text of the focused input line."""
    t.press("End", *["BSpace"] * 10)
    t.type(text)


def settle(t):
    """Waits until every posted command has run: the menu opens only outside dialogs."""
    t.press("M-f")
    t.wait_for("save As")
    t.press("Escape")
    t.wait_gone("save As")


def file_name(t):
    """The file-name gadget's text."""
    cols, row = FILE_NAME
    return t.row(row)[cols].strip()


def channel_row(t, channel, top=0):
    return t.row(CHANNEL_ROW0 + channel - top)[2:59].rstrip()


def scan_row(t, entry, columns, top=1):
    return t.row(SCAN_ROW0 + entry - top)[columns].strip()


def wait_scan_row(t, entry, columns, text, top=1):
    """Waits until the entry's row reads text (rows are redrawn a pass after the dialog)."""
    t.wait_until(lambda s: scan_row(t, entry, columns, top) == text, "scan row %r" % text)


def wait_channel_row(t, channel, text, top=0):
    t.wait_until(lambda s: channel_row(t, channel, top) == text, "channel row %r" % text)


def open_channel_at(t, channel):
    """Double-clicks a channel visible in the list at its top and waits for the dialog."""
    t.double_click(4, CHANNEL_ROW0 + channel)
    t.wait_for(CHANNEL_DIALOG)


def edit_channel_rx(t, channel, mhz, row_text):
    """Sets a visible channel's receive frequency through its dialog and waits for its row."""
    open_channel_at(t, channel)
    t.press("BTab")            # from RX Aux back past the buttons to RX Freq
    fill(t, mhz)
    t.press("Enter")
    t.wait_gone(CHANNEL_DIALOG)
    wait_channel_row(t, channel, row_text)


def dialog_channel(t):
    return t.row(CHANNEL_VALUES_ROW)[CHANNEL_NUMBER].strip()


def dialog_values(t):
    """The four input texts of the channel dialog, in screen order (RX freq, RX aux, TX freq,
    TX aux)."""
    row = t.row(CHANNEL_VALUES_ROW)
    return [row[a:b].strip() for a, b in ((12, 24), (27, 36), (42, 54), (57, 66))]


def dialog_entry(t):
    row, cols = SCAN_NUMBER
    return t.row(row)[cols].strip()


class FileMenu:
    """The File menu while it is open: its Undo and Redo entries and how they are drawn."""

    def __init__(self, t):
        self.t = t
        t.press("M-f")
        t.wait_for("DOS Shell")

    def entry(self, word):
        at = self.t.find(word)
        if at is None:
            raise AssertionError("%r not on screen:\n%s" % (word, self.t.text()))
        col, row = at
        return self.t.row(row)[col:].split("  ")[0], self.t.styles(row)[col + 1]

    def close(self):
        self.t.press("Escape")
        self.t.wait_gone("DOS Shell")


def assert_no_undo_step(t, name):
    """The File menu offers no Undo of the named step."""
    t.press("M-f")
    t.wait_for("Compare...")
    t.assert_not_on_screen("Undo " + name)
    t.press("Escape")
    t.wait_gone("Compare...")
