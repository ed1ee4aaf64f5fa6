"""Numbers under decimal-comma locales: the screen program and tarvo-cli show, take, write and
read them with the decimal point, while UTF-8 names and the date gadget keep working."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from harness import BUILD, REPO, Tarvo
from listkit import ABOUT, CHANNEL_DIALOG, dialog_values, edit_channel_rx, open_channel_at, wait_channel_row
from listkit import z273_image
from programmer import choose_file, expect_box
from test_plans import PLAN_HEADER, export_plan, import_plan
from test_print import PRINT_REF, PRINT_TITLE, REPORT_ENTRY, file_menu

FIXTURES = REPO / "tests" / "unit" / "fixtures"
sys.path.insert(0, str(FIXTURES))
import make_fixtures  # noqa: E402

CLI = BUILD / "tarvo-cli"
LOCALES = ("de_DE.UTF-8", "fr_FR.UTF-8")
# Each way the environment can ask for a decimal comma.
ENVIRONMENTS = (
    {"LC_ALL": "de_DE.UTF-8"},
    {"LC_ALL": None, "LANG": "fr_FR.UTF-8"},
    {"LC_ALL": None, "LANG": "fr_FR.UTF-8", "LC_NUMERIC": "de_DE.UTF-8"},
)
IMAGE = "funkgerät.dat"
ROW_5 = "5     %s     0          0             0"

_locale_path = None


def setUpModule():
    """Builds the locales the system lacks into a temporary folder, found through LOCPATH."""
    global _locale_path
    listed = subprocess.run(["locale", "-a"], stdout=subprocess.PIPE, text=True).stdout.split()
    if all(name.replace("UTF-8", "utf8") in listed for name in LOCALES):
        return
    if shutil.which("localedef") is None:
        raise unittest.SkipTest("localedef is missing: cannot build %s" % ", ".join(LOCALES))
    _locale_path = tempfile.mkdtemp(prefix="tarvo-locales-")
    for name in LOCALES:
        language, charset = name.split(".")
        subprocess.run(["localedef", "-i", language, "-f", charset, os.path.join(_locale_path, name)],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def tearDownModule():
    if _locale_path is not None:
        shutil.rmtree(_locale_path)


def with_locale(env):
    return dict(env, LOCPATH=_locale_path) if _locale_path is not None else dict(env)


def ctime_date(t):
    """The date gadget's text for t: ctime's English names, whatever the locale."""
    return time.strftime("%a %b %e %Y", time.localtime(t))


class Screen(unittest.TestCase):
    def test_list_dialog_export_import_and_report(self):
        for env in ENVIRONMENTS:
            with self.subTest(env=env):
                self.check_numbers(env)

    def check_numbers(self, env):
        data = z273_image(rx={5: 146.98, 7: 150.0})
        before = time.time()
        t = Tarvo(args=[IMAGE], files={IMAGE: data}, env=with_locale(env))
        self.addCleanup(t.close)
        t.wait_for(ABOUT)
        t.press("Enter")
        t.wait_gone(ABOUT)
        wait_channel_row(t, 5, ROW_5 % "146.9800")
        # Texts are still UTF-8 and the date gadget keeps ctime's names.
        t.wait_for(IMAGE)
        t.wait_until(lambda s: ctime_date(before) in s or ctime_date(time.time()) in s, "the date")

        # The report goes to the printer as the C-locale report writer makes it.
        file_menu(t, REPORT_ENTRY)
        choose_file(t, PRINT_TITLE, IMAGE)
        expected = subprocess.run([str(PRINT_REF), "report", os.path.realpath(t.path(IMAGE))],
                                  check=True, stdout=subprocess.PIPE, env={"LC_ALL": "C"}).stdout
        self.assertIn(b"146.9800", expected)
        expect_box(t, "Printed to %s" % t.path("printer.out"))
        self.assertEqual(t.read("printer.out"), expected)

        # The channel dialog shows and takes the decimal point.
        open_channel_at(t, 5)
        self.assertEqual(dialog_values(t)[0], "146.98")
        t.press("Escape")
        t.wait_gone(CHANNEL_DIALOG)
        edit_channel_rx(t, 5, "147.5", ROW_5 % "147.5000")

        export_plan(t, "plan.csv")
        expect_box(t, "Exported 2 channels to plan.csv")
        rows = [line.split(",") for line in t.read("plan.csv").decode().splitlines()]
        self.assertEqual(rows[0], PLAN_HEADER.split(","))
        self.assertEqual([row[:3] for row in rows[1:]], [["5", "", "147.500000"], ["7", "", "150.000000"]])
        for row in rows[1:]:
            self.assertEqual(len(row), len(rows[0]), row)
            self.assertRegex(row[PLAN_HEADER.split(",").index("TStep")], r"^\d+\.\d\d$")

        t.write("point.csv", "Location,Frequency\n5,146.52\n")
        import_plan(t, "point.csv")
        expect_box(t, "Imported 1 channel from point.csv")
        wait_channel_row(t, 5, "5     146.5200     0          146.5200      0")


class CommandLine(unittest.TestCase):
    """Every command that shows, writes or reads a number gives under a decimal-comma locale
    exactly what it gives in the C locale."""

    COMMANDS = (
        ("info", "z273.dat"),
        ("report", "z273.dat"),
        ("hexdump", "rt85.dat"),
        ("check", "rt85.dat"),
        ("diff", "z273.dat", "changed.dat"),
        ("export-csv", "z273.dat"),
        ("import-csv", "z273.dat", "plan.csv", "-o", "out.dat"),
        ("import-csv", "z273.dat", "bad.csv", "-o", "bad.dat"),
    )

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tarvo-cli-locale-")
        self.addCleanup(shutil.rmtree, self.dir)
        changed = make_fixtures.z273_image()
        make_fixtures.put_channel(changed, make_fixtures.Z_BAND, 0, "147.025", None, 31, 0, 0x3E, None)
        files = {
            "z273.dat": make_fixtures.z273_image(),
            "rt85.dat": make_fixtures.rt85_image(),
            "changed.dat": changed,
            "plan.csv": b"Location,Frequency,Duplex,Offset\n5,146.525,+,0.6\n",
            "bad.csv": b"Location,Frequency\n5,146.523\n",
        }
        for name, data in files.items():
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(data)

    def run_all(self, env):
        """Every command's exit code, output and messages, and the files it wrote."""
        results = []
        for args in self.COMMANDS:
            done = subprocess.run([str(CLI), *args], cwd=self.dir, env=dict(env, PATH=os.environ["PATH"]),
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
            results.append((args, done.returncode, done.stdout, done.stderr))
        for name in ("out.dat", "bad.dat"):
            path = os.path.join(self.dir, name)
            if os.path.exists(path):
                with open(path, "rb") as f:
                    results.append((name, f.read()))
                os.remove(path)
        return results

    def test_same_as_in_the_c_locale(self):
        reference = self.run_all({"LC_ALL": "C"})
        codes = {args: code for args, code, *_ in reference[:len(self.COMMANDS)]}
        self.assertEqual(codes[("import-csv", "z273.dat", "plan.csv", "-o", "out.dat")], 0)
        self.assertEqual(codes[("import-csv", "z273.dat", "bad.csv", "-o", "bad.dat")], 1)
        outputs = {args: out for args, _, out, _ in reference[:len(self.COMMANDS)]}
        self.assertIn(b",147.012500,", outputs[("export-csv", "z273.dat")])
        self.assertIn(b"147.0125", outputs[("report", "z273.dat")])
        self.assertIn("out.dat", [entry[0] for entry in reference])
        for env in ENVIRONMENTS:
            with self.subTest(env=env):
                env = {k: v for k, v in with_locale(env).items() if v is not None}
                self.assertEqual(self.run_all(env), reference)


if __name__ == "__main__":
    unittest.main()
