import ctypes
import fcntl
import json
import os
import shutil
import signal
import subprocess
import time
from pathlib import Path

import desktop
import journey
from journey import BUILD_DIR, command_line, read_files, windows_path, write_files
from launcher import wait_for

# Files are installed in the order of their paths, so the second stage is the middle of an install.
STAGES = "alps", "coast", "forest"
FILES_IN_A_STAGE = 100

# Enough frames for a retry to have put files back, had it done so.
SETTLE_SECONDS = 2

IN_MODIFY, IN_MOVED_FROM, IN_MOVED_TO, IN_DELETE = 0x2, 0x40, 0x80, 0x200


def scenery(age):
    paths = [f"{stage}/{number:03}.dds" for stage in STAGES for number in range(FILES_IN_A_STAGE)]
    return {path: f"{age} {path}\n".encode() * 500 for path in paths}


def signal_at_first_change(pid, folder, signal_number):
    """The kernel sends the signal itself, so it comes in time however busy the machine is. Returns the watch."""
    libc = ctypes.CDLL(None)
    watch = open(libc.inotify_init(), "rb")
    fcntl.fcntl(watch, fcntl.F_SETOWN, pid)
    fcntl.fcntl(watch, fcntl.F_SETSIG, signal_number)
    fcntl.fcntl(watch, fcntl.F_SETFL, os.O_ASYNC)
    changes = IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE
    assert libc.inotify_add_watch(watch.fileno(), bytes(folder), changes) >= 0
    return watch


def has_stopped(pid):
    """Every thread of the process, so that none of them changes anything any more."""
    states = [stat.read_text().rpartition(")")[2].split()[0] for stat in Path(f"/proc/{pid}/task").glob("*/stat")]
    return states and set(states) == {"T"}


def changed(before, after):
    """The paths of files that were added, removed or changed."""
    return sorted(path for path in before | after if before.get(path) != after.get(path))


class UpdateCutShort(journey.Journey):
    """An update of the patch from 1.0 to 1.1 that was killed halfway, and how it waits to be put back."""

    def start_with_an_update(self):
        """Has 1.0 installed and 1.1 published. Returns the launcher, which knows of 1.1, and both patches."""
        write_files(self.game, scenery("local"))
        first = self.publish_patch("1.0.0", scenery("old"))
        launcher = self.start_for_the_first_time()
        launcher.do("patch's button")
        self.assert_game_has(first)

        second = self.publish_patch("1.1.0", scenery("new"))
        launcher.do("Check for Updates")
        return launcher, first, second

    def kill_halfway_through_an_update(self):
        """Returns both patches, of which the game folder now has some files each."""
        launcher, first, second = self.start_with_an_update()
        with signal_at_first_change(launcher.window.pid, self.game / STAGES[1], signal.SIGKILL):
            launcher.click("patch's button")
            self.exit_code()
        self.assert_halfway(first, second)
        return first, second

    def try_again_and_see_it_put_back(self, launcher, first):
        launcher.click("Try again")
        wait_for("the recovery", lambda: "recovery: undoing the interrupted install" in self.log())
        wait_for("the strip to go", lambda: not launcher.shows("Try again"))
        self.assert_game_has(first)

    def assert_halfway(self, first, second):
        left = read_files(self.game)
        replaced = [path for path in first if left.get(path) == second[path] != first[path]]
        self.assertTrue(0 < len(replaced) < len(first), f"{len(replaced)} files were replaced before the signal")
        self.assertEqual(self.backup_statuses(), ["committed", "pending"])

    def choose_game_folder(self, folder):
        """As the player does under Game Profiles, while no launcher runs."""
        path = self.data / "config.json"
        config = json.loads(path.read_bytes())
        for profile in config["profiles"]:
            profile["path"] = windows_path(folder)
        path.write_text(json.dumps(config, ensure_ascii=False), encoding="utf-8")

    def start_game(self):
        """As the player does from the game's own folder. It runs until stop_game."""
        command = os.environ["WINE"], windows_path(self.game / "orvik.exe")
        subprocess.Popen(command, cwd=self.game, env=self.environment, stdout=subprocess.DEVNULL)
        wait_for("the game", self.game.with_suffix(".run").exists)

    def stop_game(self):
        self.game.with_suffix(".run").unlink()

    def backup_statuses(self):
        """Sorted: a backup's name begins with the second in which it was made, so two made in one second have no order."""
        records = [folder / "backup.json" for folder in (self.data / "backups").iterdir()]
        return sorted(json.loads(record.read_bytes())["status"] for record in records if record.exists())


class KilledInstallTest(UpdateCutShort):
    def test_the_next_start_puts_back_what_a_killed_update_had_replaced(self):
        launcher, first, second = self.start_with_an_update()
        with signal_at_first_change(launcher.window.pid, self.game / STAGES[1], signal.SIGKILL):
            launcher.click("patch's button")
            self.exit_code()
        self.assertNotIn("shutdown", self.log())
        self.assert_halfway(first, second)

        launcher = self.start()
        wait_for("the recovery", lambda: "recovery: undoing the interrupted install" in self.log())
        self.assert_game_has(first)
        self.assertEqual(self.backup_statuses(), ["committed", "rolled_back"])
        self.assertEqual([path.name for path in (self.data / "downloads").iterdir() if path.suffix != ".zip"], [])

        launcher.do("patch's button")
        self.assert_game_has(second)
        launcher.do("Rollback")
        self.assert_game_has(first)
        self.close(launcher)
        self.assertEqual(self.complaints(), [])

    def test_an_update_that_cannot_be_put_back_yet_stays_in_view_and_keeps_the_game_from_starting(self):
        first, second = self.kill_halfway_through_an_update()
        left = read_files(self.game)
        lock = self.data / "journal" / "changes.lock"
        lock.mkdir()

        launcher = self.start()
        launcher.see("Try again")
        launcher.do("Check for Updates")
        launcher.click("Launch")
        wait_for("the refusal", lambda: not launcher.shows("Try again"))  # behind the alert
        picture = BUILD_DIR / "pictures" / "a change that waits.png"
        write_files(picture.parent, {picture.name: desktop.screenshot()})
        launcher.window.press("Escape")
        launcher.see("Try again")
        self.assertFalse(self.game.with_suffix(".run").exists(), "the game started")
        self.assertEqual(changed(left, read_files(self.game)), [])
        self.assertIn("launch refused: A change to the game folder was cut short", self.log())

        lock.rmdir()
        self.try_again_and_see_it_put_back(launcher, first)
        self.close(launcher)

    def test_an_update_killed_in_a_folder_that_was_moved_since_waits_there_until_the_folder_is_back(self):
        first, second = self.kill_halfway_through_an_update()
        moved = self.game.with_name(self.game.name + " moved")
        self.game.rename(moved)
        left = read_files(moved)
        self.choose_game_folder(moved)

        launcher = self.start()
        self.assert_waits_and_keeps_the_game_from_starting(launcher, moved, left, "a change that waits in a moved folder")

        moved.rename(self.game)
        self.try_again_and_see_it_put_back(launcher, first)
        self.close(launcher)

    def test_an_update_killed_in_a_folder_that_was_moved_touches_nothing_of_another_folder_put_in_its_place(self):
        first, second = self.kill_halfway_through_an_update()
        moved = self.game.with_name(self.game.name + " moved")
        self.game.rename(moved)
        left = read_files(moved)
        write_files(self.game, {**scenery("another"), "orvik.exe": left["orvik.exe"]})
        another = read_files(self.game)

        launcher = self.start()
        launcher.see("Launch")
        self.assertFalse(launcher.shows("Try again"))
        self.close(launcher)
        self.assertEqual(changed(another, read_files(self.game)), [])
        self.assertIn("waits for the game folder that stood at", self.log())

        self.choose_game_folder(moved)
        launcher = self.start()
        picture = "a change that waits while another folder stands in its place"
        self.assert_waits_and_keeps_the_game_from_starting(launcher, moved, left, picture)

        aside = self.game.with_name(self.game.name + " aside")
        self.game.rename(aside)
        moved.rename(self.game)
        self.try_again_and_see_it_put_back(launcher, first)
        self.assertEqual(changed(another, read_files(aside)), [])
        self.close(launcher)

    def test_nothing_is_put_back_under_a_game_that_runs_until_it_has_closed(self):
        first, second = self.kill_halfway_through_an_update()
        left = read_files(self.game)
        self.start_game()

        launcher = self.start()
        launcher.see("Try again")
        picture = BUILD_DIR / "pictures" / "a change that waits while the game runs.png"
        write_files(picture.parent, {picture.name: desktop.screenshot()})
        self.assertEqual(changed(left, read_files(self.game)), [], "the start put files back")
        for retry in lambda: launcher.click("Try again"), lambda: launcher.window.press("F5"):
            retry()
            time.sleep(SETTLE_SECONDS)
            launcher.see("Try again")
            self.assertEqual(changed(left, read_files(self.game)), [], "a retry put files back")

        self.stop_game()
        wait_for("the strip to go", lambda: not launcher.shows("Try again"))
        self.assert_game_has(first)
        self.close(launcher)

    def test_a_second_launcher_leaves_an_update_alone_until_the_launcher_that_makes_it_has_died(self):
        stopped, first, second = self.start_with_an_update()
        with signal_at_first_change(stopped.window.pid, self.game / STAGES[1], signal.SIGSTOP):
            stopped.click("patch's button")
            wait_for("the stop", lambda: has_stopped(stopped.window.pid))
        self.assert_halfway(first, second)
        left, journal = read_files(self.game), read_files(self.data / "journal")

        # A second launcher leaves the stopped one's work alone, at its start and when asked to update.
        launcher = self.start()
        launcher.see("patch's button")
        self.assertEqual(changed(left, read_files(self.game)), [])
        self.assertEqual(read_files(self.data / "journal"), journal)

        # A click while its startup check still runs does nothing.
        launcher.insist("patch's button", until="OK of a one-line alert")
        launcher.click("OK of a one-line alert")
        launcher.see("patch's button")
        self.assertEqual(changed(left, read_files(self.game)), [])
        self.assertEqual(read_files(self.data / "journal"), journal)
        self.assertEqual(self.log().count("installed patch"), 1)
        self.assertEqual(self.backup_statuses(), ["committed", "pending"])

        # The claim goes with the handles of the launcher that held it.
        self.kill(stopped.window.pid)
        wait_for("the claim to go", lambda: not (self.data / "journal" / "changes.lock").exists())
        launcher.do("patch's button")
        self.assertIn("recovery: undoing the interrupted install", self.log())
        self.assert_game_has(second)
        launcher.do("Rollback")
        self.assert_game_has(first)
        self.assertEqual(self.backup_statuses(), ["committed", "rolled_back", "rolled_back"])
        self.close(launcher)
        self.assertEqual(self.complaints(), [])

    def test_a_launcher_of_another_data_folder_neither_changes_nor_starts_the_game_while_one_changes_it(self):
        stopped, first, second = self.start_with_an_update()
        other = self.home / "Zweiter Спорт" / self.executable.name
        config = json.loads((self.data / "config.json").read_bytes())
        for profile in config["profiles"]:
            profile["path"] = windows_path(self.game)
        write_files(other.parent / self.data.name, {"config.json": json.dumps(config).encode()})
        shutil.copy(self.executable, other)

        with signal_at_first_change(stopped.window.pid, self.game / STAGES[1], signal.SIGSTOP):
            stopped.click("patch's button")
            wait_for("the stop", lambda: has_stopped(stopped.window.pid))
        self.assert_halfway(first, second)
        left = read_files(self.game)

        launcher = self.start(executable=other)
        for button in "patch's button", "Launch":
            launcher.insist(button, until="OK of a one-line alert")
            launcher.click("OK of a one-line alert")
        self.assertEqual(changed(left, read_files(self.game)), [])
        self.assertFalse(self.game.with_suffix(".run").exists(), "the game started")
        self.assertEqual(read_files(other.parent / self.data.name / "journal"), {})

        launcher.window.press("alt+F4")
        wait_for("the second launcher's end", lambda: not command_line(launcher.window.pid))

        # The launcher that died takes back its own change at its next start.
        self.kill(stopped.window.pid)
        wait_for("the claim to go", lambda: not (self.data / "journal" / "changes.lock").exists())
        launcher = self.start()
        wait_for("the recovery", lambda: "recovery: undoing the interrupted install" in self.log())
        self.assert_game_has(first)
        self.close(launcher)

    def assert_waits_and_keeps_the_game_from_starting(self, launcher, folder, left, picture):
        """The strip stays in view through a refused launch, and the folder stays as the killed update `left` it."""
        launcher.see("Try again")
        path = BUILD_DIR / "pictures" / f"{picture}.png"
        write_files(path.parent, {path.name: desktop.screenshot()})
        launcher.click("Launch")
        wait_for("the refusal", lambda: not launcher.shows("Try again"))  # behind the alert
        launcher.window.press("Escape")
        launcher.see("Try again")
        self.assertFalse(folder.with_suffix(".run").exists(), "the game started")
        self.assertEqual(changed(left, read_files(folder)), [])
        self.assertIn("launch refused: A change to the game folder was cut short", self.log())
