from pathlib import Path

import journey
from journey import BIN, windows_path
from launcher import Launcher


class SelfUpdateTest(journey.Journey):
    program = "shimmed_old.exe"

    def test_the_newer_version_runs_from_the_same_path(self):
        old, new = (BIN / self.program).read_bytes(), (BIN / "shimmed_new.exe").read_bytes()
        self.catalog.publish_release("2.0.0", "stable", new)

        self.start_for_the_first_time().click("Update and restart")
        self.assertEqual(self.exit_code(), 0)
        launcher = Launcher("2.0.0")
        self.assertTrue(self.executable.read_bytes() == new)
        command_line = Path(f"/proc/{launcher.window.pid}/cmdline").read_text().split("\0")
        self.assertIn(windows_path(self.executable), command_line)
        (stage,) = self.home.glob(".zentrik-upgrade-*")
        self.assertTrue((stage / "previous.exe").read_bytes() == old)
        self.close(launcher)
        self.assertEqual(self.complaints(), [])
