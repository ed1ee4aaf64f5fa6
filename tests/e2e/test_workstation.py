"""The workstation commands: colours, mouse options and the DOS shell."""

import unittest

from harness import Tarvo

CHANNEL_LIST_TOPIC = "The 80 channels, one per row"


def menu_title_style(t):
    col, row = t.find("File")
    return t.styles(row)[col + 1]  # past the hot letter


def status_style(t):
    col, row = t.find("F3 Load")
    return t.styles(row)[col + 3]


class Colours(unittest.TestCase):
    def change_menu_normal_foreground(self, t):
        t.system_command("c", "Foreground")
        t.press("Down")        # group Menus
        t.wait_for("Selected disabled")
        t.press("Tab")         # item Normal
        t.press("Tab")         # foreground colours
        t.press("Right")

    def test_ok_repaints_and_enters_the_menu_bar(self):
        with Tarvo() as t:
            t.dismiss_about()
            menu_before, status_before = menu_title_style(t), status_style(t)
            self.change_menu_normal_foreground(t)
            t.press("Enter")
            t.wait_gone("Foreground")
            # The menu bar is active as after F10: its first title is highlighted.
            t.wait_until(lambda s: t.styles(0)[1] != t.styles(0)[4], "the menu bar to be active")
            t.press("Escape")
            t.wait_until(lambda s: t.styles(0)[1] == t.styles(0)[4], "the menu bar to be left")
            self.assertNotEqual(menu_title_style(t)[0], menu_before[0])
            self.assertEqual(menu_title_style(t)[1], menu_before[1])
            self.assertNotEqual(status_style(t), status_before)

    def test_cancel_changes_nothing(self):
        with Tarvo() as t:
            t.dismiss_about()
            before = [t.styles(0), t.styles(24)]
            self.change_menu_normal_foreground(t)
            t.press("Escape")
            t.wait_gone("Foreground")
            self.assertIn(CHANNEL_LIST_TOPIC, t.help_probe())
            self.assertEqual([t.styles(0), t.styles(24)], before)


def speed_thumb(t):
    col, row = t.find("Fast       Medium      Slow")
    return t.row(row + 1).find("\u25ac")


def tester_style(t):
    col, row = t.find("Fast       Medium      Slow")
    return t.styles(row)[col]


class MouseOptions(unittest.TestCase):
    def test_speed_bar_acts_at_once(self):
        with Tarvo() as t:
            t.dismiss_about()
            t.system_command("m", "Mouse options")
            col, row = t.find("Fast       Medium      Slow")
            plain = tester_style(t)
            # Fastest: the two clicks of the harness are further apart than the delay.
            t.press("Home")
            t.double_click(col + 2, row)
            t.press("End")    # handled after the clicks
            t.wait_until(lambda s: speed_thumb(t) > col + 20, "the bar to move")
            self.assertEqual(tester_style(t), plain)
            # Slowest: the same clicks make a double click, and it flips the colour.
            t.double_click(col + 2, row)
            t.wait_until(lambda s: tester_style(t) != plain, "the tester to flip")
            t.double_click(col + 2, row)
            t.wait_until(lambda s: tester_style(t) == plain, "the tester to flip back")

    def test_cancel_restores_the_delay_and_ok_keeps_it(self):
        with Tarvo() as t:
            t.dismiss_about()
            t.system_command("m", "Mouse options")
            start = speed_thumb(t)
            t.press("End")
            t.wait_until(lambda s: speed_thumb(t) != start, "the bar to move")
            t.press("Escape")
            t.wait_gone("Mouse options")
            t.system_command("m", "Mouse options")
            self.assertEqual(speed_thumb(t), start)
            t.press("End")
            t.wait_until(lambda s: speed_thumb(t) != start, "the bar to move")
            moved = speed_thumb(t)
            t.press("Enter")
            t.wait_gone("Mouse options")
            t.system_command("m", "Mouse options")
            self.assertEqual(speed_thumb(t), moved)


class DosShell(unittest.TestCase):
    def run_shell(self, t):
        t.press("M-f")
        t.wait_for("DOS Shell")
        t.press("d")

    def test_runs_comspec_and_comes_back(self):
        script = "#!/bin/sh\necho ran > marker\nread answer\n"
        env = {"COMSPEC": "{workdir}/interp.sh", "SHELL": "/bin/false"}
        with Tarvo(files={"interp.sh": (script, 0o755)}, env=env) as t:
            t.dismiss_about()
            self.run_shell(t)
            t.wait_for("Type EXIT to return...")
            t.assert_not_on_screen("Program Channels")
            t.wait_until(lambda s: t.path("marker").exists(), "the interpreter to run")
            t.press("Enter")
            t.wait_for("Program Channels")
            t.assert_not_on_screen("Type EXIT to return...")
            self.assertIn(CHANNEL_LIST_TOPIC, t.help_probe())

    def test_falls_back_to_shell(self):
        script = "#!/bin/sh\necho ran > marker\n"
        with Tarvo(files={"sh.sh": (script, 0o755)}, env={"SHELL": "{workdir}/sh.sh"}) as t:
            t.dismiss_about()
            self.run_shell(t)
            t.wait_until(lambda s: t.path("marker").exists(), "the interpreter to run")
            t.wait_for("Program Channels")

    def test_with_neither_nothing_runs(self):
        with Tarvo() as t:
            t.dismiss_about()
            self.run_shell(t)
            self.assertIn(CHANNEL_LIST_TOPIC, t.help_probe())
            t.assert_not_on_screen("Type EXIT to return...")
            t.press("M-x")
            self.assertEqual(t.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
