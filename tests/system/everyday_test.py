import journey
from catalog.content import CATALOG_PATH
from journey import MODULE, PATCH, windows_path, write_files
from launcher import wait_for

SETTINGS = "velqor/wet-roads.ini"
TEXTURE = "data/rain.dds"


def disabled(files):
    return {path + ".disabled" if path == MODULE else path: data for path, data in files.items()}


class EverydayTest(journey.Journey):
    game_folder = "Old games/Rally"

    def test_from_the_first_start_to_a_race_and_then_offline(self):
        loader = self.publish_loader()
        first = self.publish_patch("1.0.0", {SETTINGS: b"rain=1\n", TEXTURE: b"drizzle"})

        launcher = self.start()
        self.set_up(launcher)
        launcher.do("Check for Updates")
        launcher.do("loader's button")
        self.assert_game_has(loader)
        launcher.do("patch's button")
        self.assert_game_has(loader | first)
        launcher.do("patch's switch")
        self.assert_game_has(loader | disabled(first))

        # The player's settings, and the choice to switch the patch off, outlast an update and its rollback.
        edited = {SETTINGS: b"rain=9\n"}
        write_files(self.game, edited)
        second = self.publish_patch("2.0.0", {SETTINGS: b"rain=2\n", TEXTURE: b"downpour", "data/mud.dds": b"mud"})
        launcher.do("Check for Updates")
        launcher.do("patch's button")
        self.assert_game_has(loader | disabled(second) | edited)
        launcher.do("Rollback")
        self.assert_game_has(loader | disabled(first) | edited)
        with launcher.succeeding():
            launcher.window.press("space")
        self.assert_game_has(loader | first | edited)

        self.race(launcher)
        self.close(launcher)
        self.assertEqual([complaint for complaint in self.complaints() if "game not detected" not in complaint], [])
        self.assertEqual(len(self.server.journal.requests(CATALOG_PATH)), 2)

        # Only the cached catalog can tell that there is an update for the patch.
        self.server.stop()
        launcher = self.start()
        launcher.see("patch's update")
        launcher.click("Check for Updates")
        wait_for("the check to fail", lambda: "update check failed" in self.log())
        launcher.see("patch's update")
        self.close(launcher)
        self.assertIn("cached manifest loaded: 1 patches", self.log())
        self.assert_game_has(loader | first | edited)

    def set_up(self, launcher):
        """Answers the two questions and says where the game is. Nothing may go to the network for that."""
        launcher.click("Allow access")
        launcher.click("Manual only")
        launcher.click("Game Profiles")
        launcher.click("game folder")
        launcher.window.type(self.game_folder.replace("/", "\\"))
        with launcher.succeeding():
            launcher.window.press("Return")
        launcher.click("Patches")
        self.assertEqual(self.server.journal.requests(), [])

    def race(self, launcher):
        record = self.game.with_suffix(".run")
        launcher.click("Launch")
        wait_for("the game", lambda: record.exists() and record.read_text().count("\n") == 3)
        pid, folder, _ = record.read_text().splitlines()
        self.assertEqual(folder, windows_path(self.game))
        wait_for("the game in the log", lambda: f"pid={pid}\n" in self.log())
        record.unlink()
