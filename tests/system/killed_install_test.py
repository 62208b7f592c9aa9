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
    def test_leaves_whole_files_and_their_backup(self):
        old = scenery("old")
        write_files(self.game, old)
        new = self.publish_patch("1.0.0", scenery("new"))

        launcher = self.start_for_the_first_time()
        with kill_at_first_change(launcher.window.pid, self.game / STAGES[1]):
            launcher.click("patch's button")
            self.exit_code()
        self.assertNotIn("shutdown", self.log())

        left = read_files(self.game)
        replaced = [path for path in old if left.get(path) == new[path]]
        self.assertTrue(0 < len(replaced) < len(old), f"{len(replaced)} files were replaced before the kill")
        self.assert_game_has(old | {path: new[path] for path in replaced})
        self.assert_backed_up({path: old[path] for path in replaced})

        launcher = self.start()
        launcher.do("patch's button")
        self.close(launcher)
        self.assert_game_has(new)
        self.assertEqual(self.complaints(), [])

    def assert_backed_up(self, files):
        (backup,) = (self.data / "backups").iterdir()
        record, copies = json.loads((backup / "backup.json").read_bytes()), read_files(backup / "files")
        self.assertEqual(record["status"], "pending")
        self.assertLessEqual(files.keys(), {file["path"] for file in record["files"] if file["existed"]})
        self.assertEqual([path for path in files if copies.get(path) != files[path]], [])
