"""Every command, option, exit code and environment variable the programs know has its entry in
their manual pages. What they know is read from the programs themselves (tarvo-cli --complete,
the --help texts) and from the sources' getenv calls, so a command or option added later
without its manual entry fails here.

    check_manpages.py SOURCE_DIR BUILD_DIR"""

import pathlib
import re
import subprocess
import sys
import unittest

SOURCE = pathlib.Path(sys.argv.pop(1)) if len(sys.argv) > 2 else pathlib.Path(__file__).parents[2]
BUILD = pathlib.Path(sys.argv.pop(1)) if len(sys.argv) > 1 else SOURCE / "build"


def output(*args):
    return subprocess.run([str(BUILD / args[0]), *args[1:]], capture_output=True, text=True,
                          check=True, timeout=30).stdout


def plain(roff_text):
    """The words of a roff line without its escapes and font changes; the arguments of an
    alternating-font macro (.BI 128+ N) run together as they print."""
    alternating = re.match(r"^\.(BI|BR|IB|IR|RB|RI)\s+(.*)$", roff_text)
    if alternating:
        roff_text = "".join(quoted or bare for quoted, bare in
                            re.findall(r'"([^"]*)"|(\S+)', alternating.group(2)))
    text = re.sub(r"\\f[BIRP]", "", roff_text)
    text = re.sub(r"\\\((lq|rq|mu|->|em)", " ", text)
    return text.replace("\\-", "-").replace("\\&", "")


def sections(page):
    """{(".SH" or ".SS", title): text} of a manual page, text without escapes."""
    found, key = {}, (None, "")
    for line in (SOURCE / "man" / page).read_text().splitlines():
        heading = re.match(r'^\.(SH|SS)\s+"?(.*?)"?\s*$', line)
        if heading:
            key = ("." + heading.group(1), plain(heading.group(2)))
            found[key] = ""
        else:
            found[key] = found.get(key, "") + plain(line) + "\n"
    return found


def section(parts, title):
    return parts.get((".SH", title), "")


def mentions(text, word):
    return re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(word), text) is not None


def exit_codes(help_text):
    """The codes an "Exit codes: 0 ..., 1 ..." paragraph names."""
    paragraph = help_text.split("Exit codes:", 1)[1].split("\n\n", 1)[0].split("\nData", 1)[0]
    return re.findall(r"(?:^|,|:)\s*(\d+(?:\+N)?)\s", " " + paragraph)


class CliPage(unittest.TestCase):
    def setUp(self):
        self.parts = sections("tarvo-cli.1")
        self.commands = output("tarvo-cli", "--complete").split()
        self.assertIn("import-csv", self.commands)
        self.entries = {title.split()[0]: text for (kind, title), text in self.parts.items()
                        if kind == ".SS"}

    def test_every_command_has_its_entry_and_every_entry_a_command(self):
        self.assertEqual(sorted(self.entries), sorted(self.commands))

    def test_every_option_of_a_command_in_its_entry_or_among_the_common_options(self):
        common = section(self.parts, "OPTIONS")
        for command in self.commands:
            options = [line.split("\t")[0]
                       for line in output("tarvo-cli", "--complete", command).splitlines()]
            self.assertIn("--type", options)
            for option in options:
                self.assertTrue(mentions(self.entries.get(command, ""), option) or
                                mentions(common, option),
                                "tarvo-cli %s %s is not in the manual page" % (command, option))

    def test_every_exit_code(self):
        codes = exit_codes(output("tarvo-cli", "--help"))
        self.assertIn("3", codes)
        listed = section(self.parts, "EXIT STATUS")
        for code in codes:
            self.assertTrue(mentions(listed, code), "exit code %s" % code)


class UnitPage(unittest.TestCase):
    def test_every_option_and_fault(self):
        help_text = output("tarvo-unit", "--help")
        options = re.findall(r"^  (--[\w-]+)", help_text, re.M)
        faults = re.findall(r"^      ([a-z][\w-]*=?)", help_text, re.M)
        self.assertIn("--fault", options)
        self.assertIn("silence", faults)
        listed = section(sections("tarvo-unit.1"), "OPTIONS")
        for word in options + faults:
            self.assertTrue(mentions(listed, word.rstrip("=")), "tarvo-unit %s" % word)


class ProgramPage(unittest.TestCase):
    def setUp(self):
        self.parts = sections("tarvo.1")

    def test_every_option(self):
        options = re.findall(r"(?:^  |, )(--?[\w-]+)", output("tarvo", "--help"), re.M)
        self.assertIn("-C2", options)
        listed = section(self.parts, "OPTIONS")
        for option in options:
            self.assertTrue(mentions(listed, option), "tarvo %s" % option)

    def test_every_environment_variable_the_sources_read(self):
        code = "\n".join(p.read_text(errors="replace") for folder in ("src", "tools")
                         for p in (SOURCE / folder).rglob("*.cpp"))
        names = set(re.findall(r'getenv\("(\w+)"\)', code)) | set(re.findall(r'"(TARVO_\w+)"', code))
        self.assertIn("TARVO_COM1", names)
        listed = section(self.parts, "ENVIRONMENT")
        for name in sorted(names):
            self.assertTrue(mentions(listed, name), name)


if __name__ == "__main__":
    unittest.main()
