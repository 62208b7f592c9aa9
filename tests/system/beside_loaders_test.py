import os
import shutil
import subprocess

import journey
from catalog.packages import PROXY_NAMES
from desktop import Window
from journey import BIN, write_files
from launcher import PATIENCE_SECONDS, wait_for


class BesideLoadersTest(journey.Journey):
    game_folder = "."

    def test_loads_none_of_them_and_can_replace_the_loader(self):
        write_files(self.game, dict.fromkeys(PROXY_NAMES, (BIN / "marker.dll").read_bytes()))
        # Like Windows, prefer a DLL beside the program to the system's.
        self.environment["WINEDLLOVERRIDES"] += f";{','.join(PROXY_NAMES)}=n,b"
        self.load_them_carelessly()
        self.assertCountEqual(self.take_marks(), PROXY_NAMES)

        loader = self.publish_loader()
        launcher = self.start_for_the_first_time()
        self.visit_file_dialog(launcher)
        launcher.do("loader's button")
        self.close(launcher)

        self.assertEqual(self.take_marks(), [])
        self.assertTrue((self.game / "version.dll").read_bytes() == loader["version.dll"])
        self.assertEqual(self.complaints(), [])

    def load_them_carelessly(self):
        command = os.environ["WINE"], shutil.copy(BIN / "load_dlls.exe", self.game), *PROXY_NAMES
        subprocess.run(command, env=self.environment, check=True, timeout=PATIENCE_SECONDS)

    def visit_file_dialog(self, launcher):
        """It brings in many more DLLs than the launcher itself."""
        launcher.click("Game Profiles")
        launcher.click("Browse for a cover")
        dialog = wait_for("the file dialog", lambda: Window.find("Select a profile cover"))
        wait_for("the dialog to close", dialog.is_gone, lambda: dialog.press("Escape"))
        launcher.insist("Patches", until="loader's button")

    def take_marks(self):
        """The names of the DLLs that were loaded since the last call."""
        marks = list(self.game.glob("*.loaded"))
        for mark in marks:
            mark.unlink()
        return [mark.stem for mark in marks]
