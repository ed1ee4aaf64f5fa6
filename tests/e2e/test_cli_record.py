"""The bench and its record: tarvo-cli ports (with --probe) on a folder standing in for /dev, the
operations log's radio, file and port fields from both programs, tarvo-cli log, and the JSON
documents of info, check, diff, ports and log parsed as a script parses them."""

import fcntl
import json
import os
import signal
import subprocess
import sys
import unittest
import zlib

from harness import REPO, Tarvo
from clikit import CLI, FolderCase
from programmer import Unit, eprom_menu, past_about_box

sys.path.insert(0, str(REPO / "tests" / "unit" / "fixtures"))
import make_fixtures  # noqa: E402

IMAGE = bytes(make_fixtures.z273_image())  # heading serial 123456
BY_ID = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"


class CliCase(FolderCase):
    prefix = "tarvo-cli-record-"

    def run_cli(self, env, *args):
        full = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TARVO_TEST_SECOND_MS": "300",
                "TARVO_COM1": self.path("no-com1"), "TARVO_COM2": self.path("no-com2")}
        full.update(env)
        done = subprocess.run([str(CLI), *args], cwd=self.dir, env=full, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        return done.returncode, done.stdout.decode(), done.stderr.decode()

    def unit(self, *options):
        unit = Unit("--no-pacing", *options)
        self.addCleanup(unit.close)
        return unit


class Ports(CliCase):
    """The test root holds links, not device nodes (which cannot be made here): ttyUSB0 and
    ttyACM0 lead to answering tarvo-unit pseudo-terminals, ttyUSB1 to a silent one, ttyS0 to a
    pseudo-terminal (no modem lines, so no built-in port), and by-id names ttyUSB0."""

    def make_root(self):
        self.answering, self.other, self.silent = self.unit(), self.unit(), self.unit("--fault", "silence")
        root = self.path("dev")
        os.makedirs(os.path.join(root, "serial", "by-id"))
        for name, unit in (("ttyUSB0", self.answering), ("ttyUSB1", self.silent), ("ttyACM0", self.other),
                           ("ttyS0", self.other)):
            os.symlink(str(unit.link), os.path.join(root, name))
        os.symlink("../../ttyUSB0", os.path.join(root, "serial", "by-id", BY_ID))
        return root

    def env(self, root):
        return {"TARVO_DEV_ROOT": root, "TARVO_COM1": os.path.join(root, "ttyUSB0"),
                "TARVO_COM2": os.path.join(root, "ttyS9")}

    def test_lists_the_devices_and_what_com1_and_com2_map_to(self):
        root = self.make_root()
        code, out, err = self.run_cli(self.env(root), "ports")
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out.splitlines(), [
            "%s/serial/by-id/%s -> %s/ttyUSB0" % (root, BY_ID, root),
            root + "/ttyUSB0",
            root + "/ttyUSB1",
            root + "/ttyACM0",
            "COM1 -> %s/ttyUSB0" % root,
            "COM2 -> %s/ttyS9: not present" % root,
        ])
        code, out, err = self.run_cli(self.env(root), "ports", "--json")
        self.assertEqual((code, err), (0, ""))
        doc = json.loads(out)
        self.assertEqual(doc["schema"], 1)
        self.assertEqual([(d["device"], d["names"]) for d in doc["devices"]], [
            ("%s/serial/by-id/%s" % (root, BY_ID), root + "/ttyUSB0"), (root + "/ttyUSB0", None),
            (root + "/ttyUSB1", None), (root + "/ttyACM0", None)])
        self.assertEqual(doc["COM1"], {"device": root + "/ttyUSB0", "present": True})
        self.assertEqual(doc["COM2"], {"device": root + "/ttyS9", "present": False})

    def test_probe_finds_the_units_and_leaves_a_held_port_alone(self):
        root = self.make_root()
        # Another program holds the unit on ttyACM0 as the port lock says it.
        held = os.open(str(self.other.link), os.O_RDWR | os.O_NOCTTY)
        self.addCleanup(os.close, held)
        fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
        code, out, err = self.run_cli(self.env(root), "ports", "--probe")
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out.splitlines(), [
            "%s/serial/by-id/%s -> %s/ttyUSB0: Tarvo V1.2" % (root, BY_ID, root),
            root + "/ttyUSB0: Tarvo V1.2",
            root + "/ttyUSB1: no answer",
            root + "/ttyACM0: in use by another program",
            "COM1 -> %s/ttyUSB0: Tarvo V1.2" % root,
            "COM2 -> %s/ttyS9: not present" % root,
        ])
        code, out, err = self.run_cli(self.env(root), "ports", "--probe", "--json")
        self.assertEqual((code, err), (0, ""))
        doc = json.loads(out)
        self.assertEqual([(d["probe"], d["version"]) for d in doc["devices"]], [
            ("Tarvo V1.2", "Tarvo V1.2"), ("Tarvo V1.2", "Tarvo V1.2"), ("no answer", None),
            ("in use by another program", None)])
        self.assertEqual(doc["COM1"]["version"], "Tarvo V1.2")
        # The unit held by the other program got no request: it answers that program as before.
        os.write(held, bytes([0x16, 0x10, 0x02, 0x04, 0x10, 0x03, 0x04]))

    def test_probe_without_a_unit_exits_3(self):
        root = self.path("dev")
        os.makedirs(root)
        os.symlink(str(self.unit("--fault", "silence").link), os.path.join(root, "ttyUSB3"))
        env = {"TARVO_DEV_ROOT": root}
        code, out, err = self.run_cli(env, "ports", "--probe")
        self.assertEqual(code, 3)
        self.assertEqual(out.splitlines()[0], root + "/ttyUSB3: no answer")
        self.assertEqual(err, "tarvo-cli: no unit answered\n")
        code, out, _ = self.run_cli(env, "ports", "--probe", "--json")
        self.assertEqual(code, 3)
        self.assertEqual(json.loads(out)["devices"][0]["probe"], "no answer")


def log_fields(line):
    parts = line.split("\t")
    return parts[1], dict(part.split("=", 1) for part in parts[2:])


class Record(CliCase):
    def test_each_line_names_the_radio_the_whole_path_and_the_port(self):
        self.write("image.dat", IMAGE)
        os.mkdir(self.path("sub"))
        unit = self.unit()
        self.assertEqual(self.run_cli(unit.env(), "program", "-q", "--force", "image.dat")[0], 0)
        self.assertEqual(self.run_cli({}, "read", "-q", "--port", str(unit.link), "-o", "sub/../read.dat")[0], 0)
        self.assertEqual(self.run_cli({"TARVO_COM2": str(unit.link)}, "blank", "--port", "COM2")[0], 4)
        with open(self.path("tarvo.log")) as log:
            lines = log.read().splitlines()
        self.assertEqual([log_fields(line) for line in lines], [
            ("PROGRAM", {"file": self.path("image.dat"), "type": "Z-273", "crc32": "%08X" % zlib.crc32(IMAGE),
                         "serial": "123456", "customer1": "7A", "customer2": "42",
                         "port": "COM1:%s" % unit.link, "result": "verify ok"}),
            ("READ", {"file": self.path("read.dat"), "type": "Z-273", "crc32": "%08X" % zlib.crc32(IMAGE),
                      "serial": "123456", "customer1": "7A", "customer2": "42", "port": str(unit.link),
                      "result": "ok"}),
            ("BLANK", {"type": "Z-273", "serial": "-", "port": "COM2:%s" % unit.link,
                       "result": "Blank Check FAIL Addr 0000 hex "}),
        ])

    def test_log_lists_a_radio_since_a_date_as_table_and_json(self):
        old = "2023-11-02 09:00:00\tPROGRAM\tfile=van7.dat\ttype=Z-273\tcrc32=0000ABCD\tserial=1004\tresult=verify ok"
        new = ("2024-05-01 14:05:12\tPROGRAM\tfile=/radios/plan-b.dat\ttype=Z-273\tcrc32=5A0C31E2\tserial=1004"
               "\tport=COM1:/dev/ttyUSB0\tresult=verify ok")
        other = "2024-05-01 14:07:00\tVERIFY\tfile=/radios/x.dat\ttype=RT 85\tserial=-\tport=/dev/ttyACM0\tresult=timeout"
        self.write("tarvo.log", "\n".join([old, "not a log line", new, other, ""]).encode())
        code, out, err = self.run_cli({}, "log", "--serial", "1004")
        self.assertEqual((code, err), (0, "tarvo-cli: tarvo.log: 1 line is no operation; left out\n"))
        rows = [line.split() for line in out.splitlines()]
        self.assertEqual(rows[0], ["date", "operation", "serial", "type", "crc32", "result", "port", "file"])
        self.assertEqual(rows[1:], [
            ["2023-11-02", "09:00:00", "PROGRAM", "1004", "Z-273", "0000ABCD", "verify", "ok", "-", "van7.dat"],
            ["2024-05-01", "14:05:12", "PROGRAM", "1004", "Z-273", "5A0C31E2", "verify", "ok",
             "COM1:/dev/ttyUSB0", "/radios/plan-b.dat"]])
        # The columns line up whatever the values' widths.
        lines = out.splitlines()
        self.assertEqual({line.index("Z-273") for line in lines[1:]}, {lines[0].index("type")})

        code, out, _ = self.run_cli({"TARVO_LOG": self.path("tarvo.log")}, "log", "--since", "2024-05-01 14:06",
                                    "--json")
        self.assertEqual(code, 0)
        doc = json.loads(out)
        self.assertEqual(doc["schema"], 1)
        self.assertEqual(doc["operations"], [
            {"date": "2024-05-01 14:07:00", "operation": "VERIFY", "file": "/radios/x.dat", "type": "RT 85",
             "serial": "-", "port": "/dev/ttyACM0", "result": "timeout"}])
        doc = json.loads(self.run_cli({}, "log", "--since", "2024-05-01", "--serial", "1004", "--json")[1])
        self.assertEqual([(o["crc32"], o["port"]) for o in doc["operations"]], [(0x5A0C31E2, "COM1:/dev/ttyUSB0")])

        cases = [
            (["--serial", "1005"], {}, 1, "tarvo-cli: no operation logged matches"),
            (["--since", "2025-01-01"], {}, 1, "tarvo-cli: no operation logged matches"),
            (["--since", "1 May 2024"], {}, 2, "--since takes YYYY-MM-DD"),
            ([], {"TARVO_LOG": ""}, 2, "the operations log is off"),
            ([], {"TARVO_LOG": self.path("none.log")}, 2, "none.log: No such file or directory"),
            ([], {"TARVO_LOG": self.dir}, 2, "not a regular file"),
        ]
        for args, env, code, text in cases:
            with self.subTest(args=args, env=env):
                got_code, _, got_err = self.run_cli(env, "log", *args)
                self.assertEqual(got_code, code)
                self.assertIn(text, got_err)

    def test_which_plan_is_in_a_radio_after_programming(self):
        self.write("plan-a.dat", IMAGE)
        unit = self.unit()
        self.assertEqual(self.run_cli(unit.env(), "program", "-q", "--force", "plan-a.dat")[0], 0)
        code, out, _ = self.run_cli({}, "log", "--serial", "123456", "--json")
        self.assertEqual(code, 0)
        [operation] = json.loads(out)["operations"]
        self.assertEqual((operation["file"], operation["crc32"], operation["result"]),
                         (self.path("plan-a.dat"), zlib.crc32(IMAGE), "verify ok"))


class Json(CliCase):
    def test_info_check_and_diff(self):
        self.write("a.dat", IMAGE)
        changed = bytearray(IMAGE)
        changed[0x100] ^= 0xFF
        self.write("b.dat", bytes(changed))
        code, out, err = self.run_cli({}, "info", "--json", "a.dat")
        self.assertEqual((code, err), (0, ""))
        doc = json.loads(out)
        text = dict(line.split(": ", 1) for line in self.run_cli({}, "info", "a.dat")[1].splitlines())
        self.assertEqual(doc["schema"], 1)
        self.assertEqual((doc["file"], doc["type"]), ("a.dat", text["type"]))
        self.assertEqual("%d (%s)" % (doc["band"]["code"], doc["band"]["name"]), text["band"])
        self.assertEqual("%d (%s)" % (doc["modifier"]["code"], doc["modifier"]["name"]), text["modifier"])
        self.assertEqual("%d (%s)" % (len(doc["channels"]), " ".join(map(str, doc["channels"]))), text["channels"])
        self.assertEqual(doc["heading"], {"model": "120", "serial": "123456", "customer1": "7A", "customer2": "42",
                                          "date": "15-3-7"})
        self.assertEqual(doc["crc32"], zlib.crc32(IMAGE))
        self.write("rt85.dat", bytes(make_fixtures.rt85_image()))
        self.assertEqual(json.loads(self.run_cli({}, "info", "--json", "rt85.dat")[1])["heading"], None)

        code, out, _ = self.run_cli({}, "check", "--json", "a.dat")
        self.assertEqual(code, 1)
        self.assertEqual(json.loads(out)["problems"], self.run_cli({}, "check", "a.dat")[1].splitlines())
        self.assertEqual(self.run_cli({}, "check", "--json", "missing.dat")[:2], (2, ""))

        code, out, _ = self.run_cli({}, "diff", "--json", "--raw", "a.dat", "b.dat")
        self.assertEqual(code, 1)
        doc = json.loads(out)
        self.assertEqual(doc["differences"], ["scan B slot 1: 79 -> 86"])
        self.assertEqual(doc["raw"], {"count": 1, "first": 0x100, "bytes": [
            {"address": 0x100, "a": IMAGE[0x100], "b": changed[0x100], "field": "scan list B slot 1"}]})
        code, out, _ = self.run_cli({}, "diff", "--json", "a.dat", "a.dat")
        self.assertEqual((code, json.loads(out)), (0, {"schema": 1, "a": "a.dat", "b": "a.dat", "differences": [],
                                                       "raw": {"count": 0, "first": None}}))

    def test_names_that_are_no_utf8_stay_valid_json(self):
        name = b"van\xe9\t7.dat"
        with open(os.path.join(self.dir.encode(), name), "wb") as f:
            f.write(IMAGE)
        done = subprocess.run([str(CLI), "info", "--json", name], cwd=self.dir, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=60)
        self.assertEqual(done.returncode, 0)
        self.assertEqual(json.loads(done.stdout.decode("utf-8"))["file"], "van\ufffd\t7.dat")


class Screen(unittest.TestCase):
    def test_the_port_dialog_shows_the_device_of_each_port(self):
        long_id = "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00-port0"
        with Tarvo(env={"TARVO_COM1": "/dev/ttyUSB3", "TARVO_COM2": long_id}) as t:
            past_about_box(t)
            t.press("M-Space")
            t.wait_for("Com Port...")
            t.press("p")
            t.wait_for("COM 2")
            com1 = t.find("COM 1")
            com2 = t.find("COM 2")
            self.assertIn("/dev/ttyUSB3", t.row(com1[1]))
            self.assertRegex(t.row(com2[1]), r"COM 2\s+/dev/…\S*_Controller_D-if00-port0 ")
            t.press("Escape")
            t.wait_gone("COM 2")

    def test_a_stop_signal_during_an_exchange_is_logged_interrupted(self):
        with Unit("--fault", "silence") as unit, Tarvo(env=unit.env(), observe_end=True) as t:
            past_about_box(t)
            eprom_menu(t, "i")
            t.wait_for("Press ESC or CANCEL to Exit Communications")
            os.kill(t.pid(), signal.SIGTERM)
            self.assertEqual(t.wait_exit(), 128 + signal.SIGTERM)
            operation, fields = log_fields(t.path("tarvo.log").read_text().splitlines()[-1])
            self.assertEqual((operation, fields["port"], fields["result"]),
                             ("VERSION", "COM1:%s" % unit.link, "interrupted"))


if __name__ == "__main__":
    unittest.main()
