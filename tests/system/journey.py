"""What every journey starts from: a player's folders, a catalog service behind TLS, and a launcher to run there."""

import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import time
import unittest
from pathlib import Path

import desktop
import signing
from catalog import certificates, packages
from catalog.content import Content
from catalog.server import Server
from launcher import PATIENCE_SECONDS, Launcher, wait_for
from standins import StandIns

BUILD_DIR = Path(os.environ["VELQOR_BUILD_DIR"])
BIN = BUILD_DIR / "bin"
DRIVE_C = Path(os.environ["WINEPREFIX"], "drive_c")
KEYS = signing.Keys(os.environ["VELQOR_KEYS_DIR"])
STAND_INS = StandIns(BUILD_DIR / "fixtures")

PATCH = "wet-roads"
MODULE = packages.module_path("orvik", PATCH)
LOADER_VERSION = "v20260314"


def windows_path(path):
    return "C:\\" + str(path.relative_to(DRIVE_C)).replace("/", "\\")


def loader_files(version):
    """Those that a game has of the loader."""
    return {"version.dll": STAND_INS.loader(version), "velqor.version": version.encode()}


def read_files(folder):
    return {path.relative_to(folder).as_posix(): path.read_bytes() for path in folder.rglob("*") if path.is_file()}


def write_files(folder, files):
    for path, data in files.items():
        (folder / path).parent.mkdir(parents=True, exist_ok=True)
        (folder / path).write_bytes(data)


def command_line(pid):
    """Empty once the process has ended."""
    try:
        return Path(f"/proc/{pid}/cmdline").read_text(errors="replace")
    except OSError:
        return ""


def environment(pid):
    """Its entries as "NAME=value", none once the process has ended."""
    try:
        return Path(f"/proc/{pid}/environ").read_bytes().decode(errors="replace").split("\0")
    except OSError:
        return []


class Journey(unittest.TestCase):
    """A failure prints the launcher's log and leaves a screenshot."""

    program = "shipped.exe"
    home_folder = "Meine Spiele für Зоя 車"  # the launcher's, counted from C:
    game_folder = "ORVIK"  # counted from the launcher's
    double_click_seconds = 0.5  # Windows' own, unless the test sets another

    def setUp(self):
        self.home = DRIVE_C / self.home_folder
        self.executable = self.home / "velqor-launcher.exe"
        self.data = self.home / "zentrik"
        self.game = self.home / self.game_folder
        shutil.rmtree(self.home, ignore_errors=True)  # what an earlier test of the same file left
        write_files(self.game, {"orvik.exe": STAND_INS.game("orvik")})
        shutil.copy(BIN / self.program, self.executable)

        authority = certificates.Authority(BUILD_DIR / "certificates")
        authority.trust_in_wine()
        self.catalog = Content(KEYS, f"https://{certificates.TEST_HOST}")
        self.server = Server(authority=authority)
        self.server.start(self.catalog)
        self.addCleanup(self.server.stop)

        self.environment = {name: value for name, value in os.environ.items() if not name.lower().endswith("_proxy")}
        self.environment["HTTPS_PROXY"] = self.server.proxy_url
        self.environment["VELQOR_JOURNEY"] = f"{os.getpid()} {self.id()}"
        self.launchers = set()  # the processes whose windows the test has taken
        self.addCleanup(self.end_all)

    def run(self, result):
        self.result = result
        return super().run(result)

    def doCleanups(self):
        """The screen is taken before any cleanup can close a window."""
        if not self.result.wasSuccessful():
            picture = BUILD_DIR / "pictures" / f"{type(self).__module__}.png"
            write_files(picture.parent, {picture.name: desktop.screenshot()})
            print(f"The screen is in {picture}. The launcher's log:\n{self.log()}", file=sys.stderr)
        return super().doCleanups()

    def publish_loader(self, version=LOADER_VERSION):
        """Returns the files that a game gets from it."""
        dll = STAND_INS.loader(version)
        self.catalog.publish_loader("orvik", version, packages.loader_files("orvik", version, dll))
        return loader_files(version)

    def publish_patch(self, version, other_files, id=PATCH, name="Wet Roads"):
        """Returns the package's files."""
        module = STAND_INS.module({"id": id, "name": name, "version": version})
        files = {packages.module_path("orvik", id): signing.sign_file(KEYS, "module", module)} | other_files
        self.catalog.publish_patch("orvik", id, version, files, {"name": name})
        return files

    def start(self, executable=None):
        """Waits for the window of the launcher that it started. However the test goes, the launcher ends."""
        command = os.environ["WINE"], BIN / "as_player.exe", windows_path(executable or self.executable)
        process = self.process = subprocess.Popen(command, cwd=self.home, env=self.environment)
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        return self.find_launcher("1.0.0")

    def find_launcher(self, version):
        """The window of a launcher that this test started and whose window it has not taken yet. One that the test
        killed may still show, and so may another test's, until it is ended; clicks would reach either, since they go
        by place, but a signal would not reach the launcher that acts on them."""
        launcher = Launcher(version, lambda window: window.pid not in self.launchers and self.started(window.pid))
        self.launchers.add(launcher.window.pid)
        return launcher

    def started(self, pid):
        """Whether the test started that process, or one of the processes that started it."""
        return f"VELQOR_JOURNEY={self.environment['VELQOR_JOURNEY']}" in environment(pid)

    def end_all(self):
        """Ends every process that the test started, whether or not it found the window, and waits until the X server
        has taken the windows away, so that the next test finds only its own."""
        for pid in self.processes():
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGKILL)
        wait_for("the test's processes to end", lambda: not self.processes())
        wait_for("their windows to go", lambda: not desktop.Window.find("Velqor Launcher v.*"))

    def processes(self):
        """Wine's server would inherit the test's environment too if a launcher had to start it again, and it stays."""
        pids = [int(pid) for pid in os.listdir("/proc") if pid.isdigit() and self.started(pid)]
        return [pid for pid in pids if "wineserver" not in command_line(pid)]

    def kill(self, pid):
        """Unless that launcher has ended already."""
        if self.executable.name in command_line(pid):
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGKILL)

    def start_for_the_first_time(self):
        """Allows the network, and lets the launcher check whenever it starts. The second question's button stands
        where the first's did, so the player reads it longer than a double click takes."""
        launcher = self.start()
        launcher.click("Allow access")
        time.sleep(self.double_click_seconds)
        launcher.click("Check at startup")
        return launcher

    def alert_over_the_rows(self):
        """Three patches to install, and an alert whose OK lies over the fourth row's Install."""
        for id, name in ("wet-roads", "Wet Roads"), ("xenon-haze", "Xenon Haze"), ("yonder-fog", "Yonder Fog"):
            self.publish_patch("1.0.0", {}, id=id, name=name)
        launcher = self.start_for_the_first_time()
        launcher.see("patch's button")
        self.catalog.catalogs["orvik"].verbatim = b"{"  # the next check fails, and the list stays
        launcher.click("Check for Updates")
        launcher.see("error on the message line")
        launcher.click("error on the message line")
        launcher.see("OK of a one-line alert")
        return launcher

    def set_double_click_time(self, seconds):
        """As a player does in the settings of the mouse, before the launcher starts. The other tests of the file share
        the prefix, so Windows' own time comes back afterwards."""
        self.write_double_click_time(seconds)
        self.addCleanup(self.write_double_click_time, Journey.double_click_seconds)

    def write_double_click_time(self, seconds):
        key, milliseconds = r"HKCU\Control Panel\Mouse", str(round(seconds * 1000))
        command = os.environ["WINE"], "reg", "add", key, "/v", "DoubleClickSpeed", "/d", milliseconds, "/f"
        subprocess.run(command, env=self.environment, check=True, capture_output=True, timeout=PATIENCE_SECONDS)
        self.double_click_seconds = seconds

    def exit_code(self):
        return self.process.wait(PATIENCE_SECONDS)

    def close(self, launcher):
        launcher.window.press("alt+F4")
        wait_for("the launcher's end", lambda: not command_line(launcher.window.pid))
        self.assertEqual(self.exit_code(), 0)
        self.assertRegex(self.log(), r"\[INFO\] shutdown\n$")

    def log(self):
        path = self.data / "zentrik.log"
        return path.read_text(errors="replace") if path.exists() else ""

    def complaints(self):
        return re.findall(r"\[(?:WARN|ERROR)\] (.*)", self.log())

    def assert_game_has(self, expected):
        """Those files beside the game's executable, and no others."""
        expected, actual = expected | {"orvik.exe": STAND_INS.game("orvik")}, read_files(self.game)
        self.assertEqual(sorted(actual), sorted(expected))
        self.assertEqual([path for path in expected if actual[path] != expected[path]], [], "these files differ")
