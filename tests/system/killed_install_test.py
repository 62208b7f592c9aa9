import ctypes
import fcntl
import json
import os
import signal

import journey
from journey import read_files, write_files
from launcher import wait_for

# Files are installed in the order of their paths, so the second stage is the middle of an install.
STAGES = "alps", "coast", "forest"
FILES_IN_A_STAGE = 100

IN_MODIFY, IN_MOVED_FROM, IN_MOVED_TO, IN_DELETE = 0x2, 0x40, 0x80, 0x200


def scenery(age):
    paths = [f"{stage}/{number:03}.dds" for stage in STAGES for number in range(FILES_IN_A_STAGE)]
    return {path: f"{age} {path}\n".encode() * 500 for path in paths}


def kill_at_first_change(pid, folder):
    """The kernel sends the signal itself, so it comes in time however busy the machine is. Returns the watch."""
    libc = ctypes.CDLL(None)
    watch = open(libc.inotify_init(), "rb")
    fcntl.fcntl(watch, fcntl.F_SETOWN, pid)
    fcntl.fcntl(watch, fcntl.F_SETSIG, signal.SIGKILL)
    fcntl.fcntl(watch, fcntl.F_SETFL, os.O_ASYNC)
    changes = IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE
    assert libc.inotify_add_watch(watch.fileno(), bytes(folder), changes) >= 0
    return watch


class KilledInstallTest(journey.Journey):
    def test_the_next_start_puts_back_what_a_killed_update_had_replaced(self):
        write_files(self.game, scenery("local"))
        first = self.publish_patch("1.0.0", scenery("old"))
        launcher = self.start_for_the_first_time()
        launcher.do("patch's button")
        self.assert_game_has(first)

        second = self.publish_patch("1.1.0", scenery("new"))
        launcher.do("Check for Updates")
        with kill_at_first_change(launcher.window.pid, self.game / STAGES[1]):
            launcher.click("patch's button")
            self.exit_code()
        self.assertNotIn("shutdown", self.log())

        left = read_files(self.game)
        replaced = [path for path in first if left.get(path) == second[path] != first[path]]
        self.assertTrue(0 < len(replaced) < len(first), f"{len(replaced)} files were replaced before the kill")
        self.assertEqual(self.backup_statuses(), ["committed", "pending"])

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

    def backup_statuses(self):
        folders = sorted(folder for folder in (self.data / "backups").iterdir() if (folder / "backup.json").exists())
        return [json.loads((folder / "backup.json").read_bytes())["status"] for folder in folders]
