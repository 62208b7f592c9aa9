import time

import journey
from journey import STAND_INS, loader_files, write_files
from catalog import packages

# Enough frames for a key that acts to have started its task and shown it.
SETTLE_SECONDS = 2
# Of a patch or of the loader, in the log.
INSTALLED = "] installed "

# In the window as it opens.
UPDATES_TAB = 581, 133
AVAILABLE_TAB = 721, 133


def row(index):
    """A point on the texts of a row, counted from the top of the list."""
    return 400, 230 + 68 * index


def module(id, name, version):
    return {packages.module_path("orvik", id): STAND_INS.module({"id": id, "name": name, "version": version})}


class SecondEnterTest(journey.Journey):
    """Enter acts on the row that the player chose. Once that has left the tab, the list selects another by itself,
    which a second Enter, pressed to make sure, must leave alone."""

    def test_a_second_enter_among_the_updates_updates_no_other_patch(self):
        base = module("base-roads", "Base Roads", "1.0.0")
        write_files(self.game, base | module(journey.PATCH, "Wet Roads", "1.0.0"))
        self.publish_patch("1.1.0", {}, id="base-roads", name="Base Roads")
        wet = self.publish_patch("1.1.0", {})
        launcher = self.start_for_the_first_time()
        launcher.see("third row's button")

        self.press_enter_twice(launcher, UPDATES_TAB, row(1))
        self.assert_game_has(base | wet)
        self.close(launcher)

    def test_a_second_enter_among_the_updates_leaves_the_loader_alone(self):
        old_loader = loader_files("v20260101")
        write_files(self.game, old_loader | module(journey.PATCH, "Wet Roads", "1.0.0"))
        self.publish_loader()
        wet = self.publish_patch("1.1.0", {})
        launcher = self.start_for_the_first_time()
        launcher.see("patch's update")

        self.press_enter_twice(launcher, UPDATES_TAB, row(1))
        self.assert_game_has(old_loader | wet)
        self.close(launcher)

    def test_a_second_enter_among_the_available_installs_no_other_patch(self):
        base = self.publish_patch("1.0.0", {}, id="base-roads", name="Base Roads")
        self.publish_patch("1.0.0", {})
        launcher = self.start_for_the_first_time()
        launcher.see("third row's button")

        self.press_enter_twice(launcher, AVAILABLE_TAB, row(0))
        self.assert_game_has(base)
        self.close(launcher)

    def press_enter_twice(self, launcher, tab, chosen):
        launcher.window.click(*tab)
        launcher.window.click(*chosen)
        with launcher.succeeding():
            launcher.window.press("Return")
        installs = self.log().count(INSTALLED)
        launcher.window.press("Return")
        time.sleep(SETTLE_SECONDS)
        self.assertEqual(self.log().count(INSTALLED), installs, "the second Enter installed something")
