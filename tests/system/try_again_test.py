import time

import desktop
from journey import BUILD_DIR, write_files
from killed_install_test import UpdateCutShort
from launcher import wait_for

# The most that Windows allows, so that the recovery ends within the double click even under emulation.
DOUBLE_CLICK_SECONDS = 5
# Enough frames for a click that acts to have started its task and shown it.
SETTLE_SECONDS = 2

# In the window as it opens.
PATCH_ROW = 400, 298
# Where Try again lies over the detail pane's Update, which stands there once the strip has gone: with the instruction
# on one line only its upper edge does, with two most of it.
TRY_AGAIN_OVER_UPDATE = {1: (1064, 684), 2: (1064, 680)}


class DoubleClickOnTryAgain(UpdateCutShort):
    def double_click_try_again(self, lines):
        """An update was cut short and waits, since a folder stands where the claim's file goes. The player removes it
        and double-clicks Try again: the first click puts the files back, and the strip goes; the second lands where
        Try again stood."""
        self.set_double_click_time(DOUBLE_CLICK_SECONDS)
        first, _ = self.kill_halfway_through_an_update()
        lock = self.data / "journal" / "changes.lock"
        lock.mkdir()
        launcher = self.start()
        launcher.see("Try again")
        lock.rmdir()
        launcher.window.click(*PATCH_ROW)  # whose details offer the update once the patch is back
        path = BUILD_DIR / "pictures" / f"the strip with an instruction on {lines} lines.png"
        write_files(path.parent, {path.name: desktop.screenshot()})

        started = time.monotonic()
        launcher.window.click_in_place(*TRY_AGAIN_OVER_UPDATE[lines])
        wait_for("the strip to go", lambda: not launcher.shows("Try again"))
        launcher.see("patch's update")
        launcher.window.click_in_place(*TRY_AGAIN_OVER_UPDATE[lines])
        self.assertLess(time.monotonic() - started, DOUBLE_CLICK_SECONDS, "the recovery took longer than a double click")

        time.sleep(SETTLE_SECONDS)
        self.assertIn("recovery: undoing the interrupted install", self.log())
        self.assertEqual(self.log().count("installed patch"), 1, "the second click updated the patch")
        self.assert_game_has(first)
        self.close(launcher)


class TryAgainTest(DoubleClickOnTryAgain):
    def test_a_double_click_on_try_again_with_an_instruction_on_one_line_updates_nothing(self):
        self.double_click_try_again(lines=1)


class TryAgainInALongPathTest(DoubleClickOnTryAgain):
    home_folder = DoubleClickOnTryAgain.home_folder + "/Rennspiele aus den Neunzigern, gesammelt"  # in the instruction

    def test_a_double_click_on_try_again_with_an_instruction_on_two_lines_updates_nothing(self):
        self.double_click_try_again(lines=2)
