"""Images for generic programmers: tarvo-cli convert between raw images, Intel HEX and
S-records, the other commands and the screen's Open, Save and Save As on those files."""

import os
import shutil
import subprocess
import tempfile
import unittest

from harness import BUILD, REPO, Tarvo

FIXTURES = REPO / "tests" / "unit" / "fixtures"
CLI = BUILD / "tarvo-cli"
Z273 = (FIXTURES / "z273.dat").read_bytes()
RT85 = (FIXTURES / "rt85.dat").read_bytes()


# ---- The formats as their definitions give them, written here independently ----

def hex_record(rtype, address, data):
    body = bytes([len(data), address >> 8 & 0xFF, address & 0xFF, rtype]) + bytes(data)
    return ":%s%02X\n" % (body.hex().upper(), -sum(body) & 0xFF)


def s_record(rtype, address_bytes, address, data):
    body = bytes([address_bytes + len(data) + 1]) + address.to_bytes(address_bytes, "big") + bytes(data)
    return "S%s%s%02X\n" % (rtype, body.hex().upper(), ~sum(body) & 0xFF)


def parse_hex(text):
    """The image a HEX file gives, each record's checksum checked: sum of all bytes is 0."""
    image = bytearray([0xFF]) * 2048
    for line in text.splitlines():
        record = bytes.fromhex(line[1:])
        assert line[0] == ":" and sum(record) & 0xFF == 0, line
        if record[3] == 1:
            return bytes(image)
        address = record[1] << 8 | record[2]
        image[address:address + record[0]] = record[4:4 + record[0]]
    raise AssertionError("no end record")


def parse_srec(text):
    image = bytearray([0xFF]) * 2048
    for line in text.splitlines():
        record = bytes.fromhex(line[2:])
        assert line[0] == "S" and sum(record) & 0xFF == 0xFF, line
        if line[1] == "9":
            return bytes(image)
        assert line[1] == "1", line
        address = record[1] << 8 | record[2]
        image[address:address + record[0] - 3] = record[3:-1]
    raise AssertionError("no end record")


class Convert(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tarvo-formats-")
        self.addCleanup(shutil.rmtree, self.dir)
        self.put("z273.dat", Z273)
        self.put("rt85.dat", RT85)

    def path(self, name):
        return os.path.join(self.dir, name)

    def put(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())

    def get(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def cli(self, *args):
        return subprocess.run([str(CLI), *args], cwd=self.dir, capture_output=True, text=True, timeout=30)

    def convert(self, *args):
        done = self.cli("convert", *args)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done

    def test_raw_to_hex_and_srec_and_back_byte_for_byte(self):
        for raw, image in (("z273.dat", Z273), ("rt85.dat", RT85)):
            with self.subTest(raw):
                self.assertEqual(self.convert(raw, "out.hex").stderr, "tarvo-cli: out.hex written\n")
                hex_text = self.get("out.hex")
                self.assertNotIn(b"\r", hex_text)
                lines = hex_text.decode().splitlines()
                self.assertEqual(len(lines), 129)
                self.assertTrue(all(line.startswith(":10") for line in lines[:128]))
                self.assertEqual(lines[128], ":00000001FF")
                self.assertEqual(parse_hex(hex_text.decode()), image)
                self.convert("-q", "out.hex", "back.bin")
                self.assertEqual(self.get("back.bin"), image)

                self.convert("-q", raw, "out.s19")
                srec = self.get("out.s19").decode()
                self.assertEqual(srec.splitlines()[-1], "S9030000FC")
                self.assertEqual(parse_srec(srec), image)
                self.convert("-q", "out.s19", "back.dat")
                self.assertEqual(self.get("back.dat"), image)

    def test_formats_named_by_option_or_by_any_extension_of_each(self):
        self.convert("-q", "--to", "hex", "z273.dat", "plain.txt")
        self.assertEqual(parse_hex(self.get("plain.txt").decode()), Z273)
        self.convert("-q", "--from", "hex", "--to", "srec", "plain.txt", "other.img")
        self.assertEqual(parse_srec(self.get("other.img").decode()), Z273)
        for name in ("a.IHX", "a.srec", "a.mot", "a.HEX"):
            with self.subTest(name):
                self.convert("-q", "z273.dat", name)
                self.assertIn(self.get(name)[:1], (b":", b"S"))
                self.convert("-q", name, "--to", "raw", "back")
                self.assertEqual(self.get("back"), Z273)

    def test_holes_other_record_lengths_and_line_ends(self):
        hex_text = (hex_record(4, 0, [0, 0]) + hex_record(0, 0x100, range(32)) + hex_record(2, 0, [0, 0])
                    + hex_record(0, 0x7F8, [9] * 8) + ":00000001FF\n").replace("\n", "\r\n")
        srec = (s_record("0", 2, 0, b"head") + s_record("2", 3, 0x100, range(32))
                + s_record("3", 4, 0x7F8, [9] * 8) + "S70500000000FA\n").replace("\n", "\r")
        expected = bytearray([0xFF]) * 2048
        expected[0x100:0x120] = bytes(range(32))
        expected[0x7F8:0x800] = bytes([9] * 8)
        self.put("holes.hex", hex_text)
        self.put("holes.srec", srec)
        for name in ("holes.hex", "holes.srec"):
            with self.subTest(name):
                self.convert("-q", name, "out.dat")
                self.assertEqual(self.get("out.dat"), bytes(expected))

    def test_refusals_name_the_line_and_write_nothing(self):
        good = hex_record(0, 0, Z273[:16])
        self.put("sum.hex", good + good.replace(":10000000", ":10001000") + ":00000001FF\n")
        self.put("far.s19", s_record("1", 2, 0x7FF, [1, 2]) + "S9030000FC\n")
        self.put("junk.hex", good + "\n" + "garbage\n:00000001FF\n")
        self.put("cut.hex", good)
        self.put("short.dat", Z273[:2047])
        expected_sum = -sum(bytes([16, 0, 0x10, 0]) + Z273[:16]) & 0xFF
        cases = (
            ("sum.hex", "sum.hex:2: bad checksum 0x%s (the record's bytes give 0x%02X)"
             % (good[-3:-1], expected_sum)),
            ("far.s19", "far.s19:1: address 0x0800 is outside the chip's 2048 bytes (0x0000-0x07FF)"),
            ("junk.hex", "junk.hex:3: not an Intel HEX record"),
            ("cut.hex", "cut.hex: no end record; the file may be cut short"),
            ("short.dat", "short.dat: 2047 bytes; an image has 2048"),
            ("absent.hex", "absent.hex: No such file or directory"),
        )
        for name, problem in cases:
            with self.subTest(name):
                done = self.cli("convert", name, "out.dat")
                self.assertEqual((done.returncode, done.stderr), (2, "tarvo-cli: %s\n" % problem))
                self.assertFalse(os.path.exists(self.path("out.dat")))
        done = self.cli("convert", "--to", "ihex", "z273.dat", "out.dat")
        self.assertEqual((done.returncode, done.stderr), (2, "tarvo-cli: --to is raw, hex or srec, not ihex\n"))
        self.assertFalse(os.path.exists(self.path("out.dat")))

    def test_other_commands_read_an_image_by_its_extension(self):
        self.convert("-q", "z273.dat", "z.hex")
        self.convert("-q", "z273.dat", "z.mot")
        raw = self.cli("info", "z273.dat")
        for name in ("z.hex", "z.mot"):
            with self.subTest(name):
                done = self.cli("info", name)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stdout, raw.stdout.replace("file: z273.dat", "file: " + name))
        self.assertEqual(self.cli("diff", "z273.dat", "z.hex").returncode, 0)
        self.put("plan.csv", "Location,Frequency\n5,146.5\n")
        done = self.cli("import-csv", "-q", "z.hex", "plan.csv", "-o", "new.s19")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertTrue(self.get("new.s19").startswith(b"S1"))
        self.assertEqual(self.cli("diff", "z273.dat", "new.s19").returncode, 1)


class Screen(unittest.TestCase):
    def test_open_hex_save_as_srec_and_save_hex_again(self):
        hex_text = "".join(hex_record(0, a, Z273[a:a + 16]) for a in range(0, 2048, 16)) + ":00000001FF\n"
        with Tarvo(files={"z.hex": hex_text, "z273.dat": Z273}) as t:
            t.dismiss_about()
            t.open_file("z.hex")
            t.wait_until(lambda s: "147.0125" in s and "160.0000" in s and "Open a File" not in s,
                         "the channels of z.hex")
            t.save_as("z.s19")
            t.wait_for("Saved!")
            t.press("Enter")
            t.wait_gone("Saved!")
            t.save_as("z.dat")
            t.wait_for("Saved!")
            t.press("Enter")
            t.wait_gone("Saved!")
            saved = t.read("z.dat")
            self.assertEqual(len(saved), 2048)
            self.assertEqual(parse_srec(t.read("z.s19").decode()), saved)

            # Save writes the current file in its own format again.
            t.open_file("z.hex")
            t.wait_until(lambda s: "147.0125" in s and "Open a File" not in s, "z.hex again")
            t.edit_channel0("67", rx_freq="147.5", tx_freq="147.5")
            t.wait_marker("*")
            t.press("F2")
            t.wait_for("Saved!")
            t.press("Enter")
            written = parse_hex(t.read("z.hex").decode())
            self.assertNotEqual(written, saved)
            t.save_as("after.dat")
            t.wait_for("Saved!")
            t.press("Enter")
            self.assertEqual(written, t.read("after.dat"))

    def test_a_refused_file_shows_its_problem(self):
        bad = hex_record(0, 0, Z273[:16]) + ":10001000" + "00" * 16 + "00\n:00000001FF\n"
        with Tarvo(files={"bad.hex": bad, "rt85.dat": RT85}) as t:
            t.dismiss_about()
            t.open_file("rt85.dat")
            t.wait_for("AWA Mobile-RT85")
            t.open_file("bad.hex")
            # The box names the file by its full path and may wrap the reason.
            t.wait_until(lambda s: "bad.hex:2: bad checksum 0x00" in s and "give 0xE0" in s,
                         "the refusal with its line")
            t.press("Enter")
            t.wait_gone("bad checksum")
            self.assertEqual(t.row(0)[36:58].rstrip(), "AWA Mobile-RT85")


if __name__ == "__main__":
    unittest.main()
