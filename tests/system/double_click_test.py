import time

import desktop
import journey
from journey import BUILD_DIR, MODULE, STAND_INS, write_files
from launcher import PLACES, wait_for

# The most that Windows allows, so that what the first click starts ends within the double click even under emulation.
SLOW_DOUBLE_CLICK_SECONDS = 5
# Enough frames for a click that acts to have started its task and shown it.
SETTLE_SECONDS = 2

# In the window as it opens, the Install of the fourth row lies under the left end of an alert's OK.
OVER_OK_AND_AN_INSTALL = 760, 434


class DoubleClickTest(journey.Journey):
    def test_a_double_click_on_rollback_rolls_back_once(self):
        self.set_double_click_time(SLOW_DOUBLE_CLICK_SECONDS)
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
        self.assertLess(seconds, SLOW_DOUBLE_CLICK_SECONDS, "the rollback took longer than a double click")

        time.sleep(SETTLE_SECONDS)
        self.assertEqual(self.log().count("installed patch"), installs)
        self.assertEqual(self.log().count("rolled back patch"), 1)
        self.assert_game_has(first)
        self.assertTrue(launcher.shows("patch's update"), "a task runs, or the patch has no update any more")
        self.save_picture("a double click on rollback")
        self.close(launcher)
        self.assertEqual(self.complaints(), [])

    def test_a_double_click_as_slow_as_windows_allows_by_default_rolls_back_once(self):
        """A frame may handle a press a tick after Windows took it, so only the time of the message tells."""
        self.publish_patch("1.0.0", {"data/rain.dds": b"drizzle"})
        launcher = self.start_for_the_first_time()
        launcher.do("patch's button")
        self.publish_patch("1.1.0", {"data/rain.dds": b"downpour"})
        launcher.do("Check for Updates")
        launcher.do("patch's update")

        for attempt in range(8):
            installs, rollbacks = self.log().count("installed patch"), self.log().count("rolled back patch")
            launcher.see("Rollback")
            launcher.window.double_click(*PLACES["Rollback"][:2], 0.48)
            wait_for("the rollback", lambda: self.log().count("rolled back patch") > rollbacks)
            time.sleep(SETTLE_SECONDS)
            self.assertEqual(self.log().count("installed patch"), installs, f"attempt {attempt + 1} updated again")
            time.sleep(self.double_click_seconds)
            launcher.do("patch's update")
        self.close(launcher)
        self.assertEqual(self.complaints(), [])

    def test_a_double_click_on_a_dialogs_button_does_nothing_behind_it(self):
        disabled = MODULE + ".disabled"
        module = STAND_INS.module({"id": journey.PATCH, "name": "Wet Roads", "version": "1.0.0",
                                   "min_loader_version": "v20990101"})
        write_files(self.game, {disabled: module})
        for id, name in ("xenon-haze", "Xenon Haze"), ("yonder-fog", "Yonder Fog"):
            self.publish_patch("1.0.0", {}, id=id, name=name)
        launcher = self.start_for_the_first_time()
        launcher.see("fourth row's button")
        launcher.window.click(*PLACES["patch's switch"][:2])
        launcher.see("Enable anyway")  # over the fourth row's Install
        self.save_picture("the question before enabling a patch that wants a newer loader")
        with launcher.succeeding():
            launcher.window.double_click(*PLACES["Enable anyway"][:2], 0.1)
        time.sleep(SETTLE_SECONDS)
        self.assertNotIn("installed patch", self.log())
        self.assert_game_has({MODULE: module})
        self.close(launcher)

    def test_a_double_click_on_an_alerts_ok_does_nothing_behind_it(self):
        launcher = self.alert_over_the_rows()
        self.save_picture("an alert over the list")
        launcher.window.double_click(*OVER_OK_AND_AN_INSTALL, 0.1)
        time.sleep(SETTLE_SECONDS)
        self.assertNotIn("installed patch", self.log())
        self.assertFalse(launcher.shows("OK of a one-line alert"))
        self.assert_game_has({})
        self.close(launcher)

    def save_picture(self, name):
        save_picture(name)


def save_picture(name):
    picture = BUILD_DIR / "pictures" / f"{name}.png"
    write_files(picture.parent, {picture.name: desktop.screenshot()})
