import os
import subprocess
import time

import desktop
import journey
from journey import BUILD_DIR, write_files
from launcher import PATIENCE_SECONDS, PLACES

# The most that Windows allows, so that the rollback ends within the double click even under emulation.
DOUBLE_CLICK_SECONDS = 5
# Enough frames for a click that acts to have started its task and shown it.
SETTLE_SECONDS = 2


class DoubleClickTest(journey.Journey):
    def test_a_double_click_on_rollback_rolls_back_once(self):
        self.set_double_click_time()
        first = self.publish_patch("1.0.0", {"data/rain.dds": b"drizzle"})
        launcher = self.start_for_the_first_time()
        launcher.do("patch's button")
        self.publish_patch("1.1.0", {"data/rain.dds": b"downpour"})
        launcher.do("Check for Updates")
        launcher.do("patch's update")
        installs = self.log().count("installed patch")

        # Once the patch is back at 1.0, the detail pane offers its update where Rollback stood, and the row shows it
        # too. The second click comes only then, and lands where the first did.
        launcher.see("Rollback")
        started = time.monotonic()
        launcher.window.click_in_place(*PLACES["Rollback"][:2])
        launcher.see("patch's update")
        launcher.window.click_in_place(*PLACES["Rollback"][:2])
        seconds = time.monotonic() - started
        self.assertLess(seconds, DOUBLE_CLICK_SECONDS, "the rollback took longer than a double click")

        time.sleep(SETTLE_SECONDS)
        self.assertEqual(self.log().count("installed patch"), installs)
        self.assertEqual(self.log().count("rolled back patch"), 1)
        self.assert_game_has(first)
        self.assertTrue(launcher.shows("patch's update"), "a task runs, or the patch has no update any more")

        picture = BUILD_DIR / "pictures" / "a double click on rollback.png"
        write_files(picture.parent, {picture.name: desktop.screenshot()})
        self.close(launcher)
        self.assertEqual(self.complaints(), [])

    def set_double_click_time(self):
        """As a player does in the settings of the mouse."""
        key, milliseconds = r"HKCU\Control Panel\Mouse", str(DOUBLE_CLICK_SECONDS * 1000)
        command = os.environ["WINE"], "reg", "add", key, "/v", "DoubleClickSpeed", "/d", milliseconds, "/f"
        subprocess.run(command, env=self.environment, check=True, capture_output=True, timeout=PATIENCE_SECONDS)
