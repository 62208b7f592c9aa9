import os

import journey
from journey import BIN, command_line, windows_path
from launcher import wait_for


def runs_a_program(folder):
    return any(f"{windows_path(folder)}\\" in command_line(pid) for pid in os.listdir("/proc") if pid.isdigit())


class SelfUpdateTest(journey.Journey):
    program = "shimmed_old.exe"

    def test_the_newer_version_runs_from_the_same_path(self):
        old, new = (BIN / self.program).read_bytes(), (BIN / "shimmed_new.exe").read_bytes()
        self.catalog.publish_release("2.0.0", "stable", new)

        self.start_for_the_first_time().click("Update and restart")
        self.assertEqual(self.exit_code(), 0)

        launcher = self.find_launcher("2.0.0")
        self.assertIn(windows_path(self.executable), command_line(launcher.window.pid))
        self.assertTrue(self.executable.read_bytes() == new)
        (stage,) = self.home.glob(".zentrik-upgrade-*")
        self.assertTrue((stage / "previous.exe").read_bytes() == old)

        # A helper that is not content stays, to show its error.
        wait_for("the helper's end", lambda: not runs_a_program(stage))
        self.close(launcher)
        self.assertEqual(self.complaints(), [])
