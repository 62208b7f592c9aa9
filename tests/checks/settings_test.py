import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


class SettingsTest(unittest.TestCase):
    def test_unsound_production_builds_are_refused(self):
        folder = Path(self.enterContext(tempfile.TemporaryDirectory()))
        throw_away = os.environ["VELQOR_KEYS_DIR"]
        own = shutil.copytree(throw_away, folder / "own")
        short = shutil.copytree(throw_away, folder / "short")
        shutil.copy(short / "module.pem", short / "launcher.pem")

        for keys, origin, expected in [
            ("", "https://patches.example", "needs keys of its own"),
            (f"{throw_away}/", "https://patches.example", "needs keys of its own"),
            (own, "http://patches.example", "needs an https VELQOR_CATALOG_ORIGIN"),
            (own, "https://patches.example/api", "a scheme, a host and at most a port"),
            (short, "https://patches.example", "launcher.pem must be an RSA public key of 3072 bits"),
        ]:
            with self.subTest(keys=keys, origin=origin):
                settings = ["BUILD_MODE=production", f"PUBLIC_KEYS={keys}", f"CATALOG_ORIGIN={origin}"]
                command = ["cmake", "--preset", "win32", "-B", folder / "build", *(f"-DVELQOR_{s}" for s in settings)]
                result = subprocess.run(command, cwd=ROOT, capture_output=True, text=True)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(expected, " ".join(result.stderr.split()))
