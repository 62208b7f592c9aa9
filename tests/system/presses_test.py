import json
import time

import journey
from double_click_test import OVER_OK_AND_AN_INSTALL, SETTLE_SECONDS, SLOW_DOUBLE_CLICK_SECONDS, save_picture
from journey import MODULE
from launcher import PLACES

# In the window as it opens, on the Settings screen.
SETTINGS = 190, 192
LANGUAGE_BOX = 366, 153
ENGLISH = 400, 183  # in the open list
# Where the open list's "Japanese" covers the Beta channel's button.
OVER_JAPANESE_AND_BETA = 400, 268
SAVE_SETTINGS = 959, 661

# On the Patches screen: the texts of the patch's row, and what the log says of a switch that flipped and of a check.
PATCH_ROW = 400, 298
SWITCHED = {on: f"] patch {journey.PATCH}: enabled={str(on).lower()} (" for on in (False, True)}
CHECKED = "signed update check"

# On the Game Profiles screen.
NEW_PROFILE = 451, 111
FIRST_PROFILE = 380, 182
PROFILE_NAME = 600, 242
# The fifth profile's row, where the question about unsaved changes has its "Discard changes".
OVER_A_PROFILE_AND_DISCARD = 400, 430


class PressesTest(journey.Journey):
    """Every press that a control takes, and every key that closes a dialog or a drop-down, tells the window's guard, so
    that the second click of a double click does nothing that the first one bared."""

    def test_a_click_right_after_escape_closed_an_alert_installs_nothing_beneath(self):
        launcher = self.alert_over_the_rows()
        for seconds in 0, 0.1, 0.25:
            launcher.window.press_then_click("Escape", *OVER_OK_AND_AN_INSTALL, seconds)
            time.sleep(SETTLE_SECONDS)
            self.assertNotIn("installed patch", self.log(), f"{seconds} s after Escape")
            self.assertFalse(launcher.shows("OK of a one-line alert"))
            launcher.click("error on the message line")
            launcher.see("OK of a one-line alert")

        # Later than a double click, the click is the player's own.
        with launcher.succeeding():
            launcher.window.press_then_click("Escape", *OVER_OK_AND_AN_INSTALL, self.double_click_seconds + 0.1)
        self.assertEqual(self.log().count("installed patch"), 1)
        self.close(launcher)

    def test_an_alerts_ok_and_then_an_install_elsewhere_both_act(self):
        launcher = self.alert_over_the_rows()
        with launcher.succeeding():
            launcher.window.click(*PLACES["OK of a one-line alert"][:2])
            launcher.window.click(*PLACES["patch's button"][:2])
        self.assertEqual(self.log().count("installed patch"), 1)
        self.close(launcher)

    def test_a_double_click_on_a_language_leaves_the_channel_beneath_alone(self):
        self.publish_patch("1.0.0", {})
        launcher = self.start_for_the_first_time()
        launcher.see("patch's button")
        launcher.window.click(*SETTINGS)
        saved = lambda: json.loads((self.data / "config.json").read_text())
        for seconds in 0.12, 0.4:
            self.choose_and_save(launcher, lambda: launcher.window.double_click(*OVER_JAPANESE_AND_BETA, seconds))
            journey.wait_for("the saved language", lambda: saved()["language"] == "ja")
            save_picture("the settings after a double click on Japanese")
            self.assertEqual(saved()["update_channel"], "stable", f"{seconds} s apart")
            self.choose_and_save(launcher, lambda: launcher.window.click(*ENGLISH))
            journey.wait_for("English again", lambda: saved()["language"] == "en")
        self.close(launcher)

    def choose_and_save(self, launcher, choose):
        """Opens the language drop-down, chooses, and saves, each step longer than a double click after the last."""
        for step in (lambda: launcher.window.click(*LANGUAGE_BOX), choose,
                     lambda: launcher.window.click(*SAVE_SETTINGS)):
            time.sleep(self.double_click_seconds)
            step()

    def test_a_double_click_on_another_profile_keeps_the_question_about_an_edit(self):
        self.publish_patch("1.0.0", {})
        launcher = self.start_for_the_first_time()
        launcher.see("patch's button")
        launcher.click("Game Profiles")
        for press in [NEW_PROFILE] * 4 + [FIRST_PROFILE]:
            time.sleep(self.double_click_seconds)
            launcher.window.click(*press)
        launcher.window.click(*PROFILE_NAME)
        launcher.window.type("Rainy")
        time.sleep(self.double_click_seconds)
        launcher.window.double_click(*OVER_A_PROFILE_AND_DISCARD, 0.15)
        time.sleep(SETTLE_SECONDS)
        save_picture("the question after a double click on another profile")
        launcher.see("Save in the question about unsaved changes")
        launcher.click("Save in the question about unsaved changes")
        saved = lambda: [profile["name"] for profile in json.loads((self.data / "config.json").read_text())["profiles"]]
        journey.wait_for("the edit to be saved", lambda: any("Rainy" in name for name in saved()))
        self.close(launcher)


class FastActsTest(journey.Journey):
    """Acts that a player means, each on a control of its own or again on the same one, within Windows' double-click
    time: the guard refuses none of them. An install or a check is a task, and while one runs the window starts no
    other, so where the second act is one too, the double-click time is made long enough for the first to end within
    it, and the second comes once the first has ended: what refused it then could only be the guard."""

    def test_installs_on_two_rows_within_a_double_click_both_install(self):
        launcher = self.two_patches_to_install()
        self.within_a_double_click(
            lambda: launcher.window.click(*PLACES["patch's button"][:2]),
            lambda: self.wait_for_the_task(lambda: self.installs() == 1, launcher, "third row's button"),
            lambda: launcher.window.click(*PLACES["third row's button"][:2]),
        )
        self.wait_for_installs(2)
        self.close(launcher)

    def test_check_for_updates_and_then_an_install_both_act(self):
        launcher = self.two_patches_to_install()
        checks = self.log().count(CHECKED)
        self.within_a_double_click(
            lambda: launcher.window.click(*PLACES["Check for Updates"][:2]),
            lambda: self.wait_for_the_task(lambda: self.log().count(CHECKED) > checks, launcher, "patch's button"),
            lambda: launcher.window.click(*PLACES["patch's button"][:2]),
        )
        self.wait_for_installs(1)
        self.close(launcher)

    def test_enter_down_and_enter_act_on_both_rows(self):
        launcher = self.two_patches_to_install()
        launcher.window.click(*PATCH_ROW)
        time.sleep(self.double_click_seconds)
        self.within_a_double_click(
            lambda: launcher.window.press("Return"),
            lambda: self.wait_for_the_task(lambda: self.installs() == 1, launcher, "third row's button"),
            lambda: launcher.window.press_in_turn(["Down", "Return"], 0.2),  # as a player types them
        )
        self.wait_for_installs(2)
        self.close(launcher)

    def test_a_switch_clicked_off_and_on_quickly_ends_on(self):
        self.publish_patch("1.0.0", {})
        launcher = self.start_for_the_first_time()
        launcher.do("patch's button")
        for seconds in 0.15, 0.45:
            switched = lambda: [self.log().count(line) for line in SWITCHED.values()]
            before = switched()
            launcher.see("patch's switch")
            launcher.window.double_click(*PLACES["patch's switch"][:2], seconds)
            journey.wait_for("off and on", lambda: switched() == [count + 1 for count in before])
            launcher.see("patch's switch")
            self.assertTrue((self.game / MODULE).exists(), f"{seconds} s apart")
            time.sleep(self.double_click_seconds)
        self.close(launcher)

    def two_patches_to_install(self):
        self.set_double_click_time(SLOW_DOUBLE_CLICK_SECONDS)
        self.publish_patch("1.0.0", {})
        self.publish_patch("1.0.0", {}, id="xenon-haze", name="Xenon Haze")
        launcher = self.start_for_the_first_time()
        launcher.see("third row's button")
        time.sleep(self.double_click_seconds)
        return launcher

    def within_a_double_click(self, first, first_ended, second):
        """The second act, once the first has ended, within the double-click time that began with the first."""
        began = time.monotonic()
        first()
        first_ended()
        self.assertLess(time.monotonic() - began, self.double_click_seconds - 0.5, "the first act took too long")
        second()

    @staticmethod
    def wait_for_the_task(logged, launcher, button):
        """Until the log tells what the task did, and a row's button is drawn for a window that runs no task."""
        journey.wait_for("the task's line in the log", logged)
        launcher.see(button)

    def installs(self):
        return self.log().count("installed patch")

    def wait_for_installs(self, count):
        journey.wait_for(f"{count} installs", lambda: self.installs() == count)
        time.sleep(SETTLE_SECONDS)
        self.assertEqual(self.installs(), count)
