import json

import desktop
import journey
from journey import BUILD_DIR, MODULE, PATCH, STAND_INS, command_line, write_files
from launcher import PLACES, wait_for

# Beside the first window, which keeps its patch list in sight.
SECOND_WINDOW_AT = 740, 440


class TwoWindowsTest(journey.Journey):
    def test_a_second_window_switches_no_patch_that_another_launcher_has_switched_since(self):
        write_files(self.game, {MODULE: STAND_INS.module({"id": PATCH, "name": "Wet Roads", "version": "1.0.0"})})
        write_files(self.data, {"config.json": json.dumps({"network_setup_pending": False}).encode()})
        first = self.start()
        second = self.start()
        second.window.move(*SECOND_WINDOW_AT)
        second.see("patch's switch")

        first.click("patch's switch")
        wait_for("the patch to be switched off", lambda: (self.game / f"{MODULE}.disabled").exists())
        second.click("patch's switch")
        wait_for("the refusal", lambda: f"toggle {PATCH} refused: This patch was changed after the list was shown" in self.log())
        second.window.press("Escape")
        wait_for("the second window to show the patch as it is", lambda: not second.shows("patch's switch"))
        self.assertTrue((self.game / f"{MODULE}.disabled").exists())
        self.assertFalse((self.game / MODULE).exists())

        with second.succeeding():
            second.window.click(*PLACES["patch's switch"][:2])
        self.assertTrue((self.game / MODULE).exists())
        self.close(second)
        first.window.press("alt+F4")
        wait_for("the first launcher's end", lambda: not command_line(first.window.pid))
        self.assertEqual(self.complaints(), [])

    def test_each_window_adds_its_profile_to_what_the_other_saved(self):
        write_files(self.data, {"config.json": json.dumps({"network_setup_pending": False}).encode()})
        first = self.start()
        second = self.start()
        second.window.move(*SECOND_WINDOW_AT)

        for launcher, count in (first, 2), (second, 3):
            launcher.click("Game Profiles")
            launcher.click("New profile")
            wait_for(f"{count} profiles", lambda: len(self.stored_profiles()) == count)
        self.assertEqual([profile["id"] for profile in self.stored_profiles()], ["default", "profile", "profile-2"])
        write_files(BUILD_DIR / "pictures", {"two_windows_profiles.png": desktop.screenshot()})
        self.close(second)
        first.window.press("alt+F4")
        wait_for("the first launcher's end", lambda: not command_line(first.window.pid))
        self.assertEqual(self.complaints(), [])

    def stored_profiles(self):
        """Those in config.json as it is now; none while a save replaces it."""
        try:
            return json.loads((self.data / "config.json").read_text())["profiles"]
        except (OSError, ValueError, KeyError):
            return []
