import hashlib
import json
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import release
import signing
from verify import verified_claims, verifies

DEVELOPMENT_KEYS = signing.Keys(os.environ["VELQOR_KEYS_DIR"])


def run(*arguments):
    return subprocess.run([release.__file__, *arguments], capture_output=True, text=True)


class ReleaseTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(self.enterContext(tempfile.TemporaryDirectory()))

    def test_new_keys_are_private_pairs(self):
        self.assertEqual(run("--new-keys", self.folder / "keys").returncode, 0)
        keys = signing.Keys(self.folder / "keys")
        for name, signature_size in {"patch": 384, "launcher": 384, "module": 256}.items():
            signature = keys.signature(name, b"data")
            self.assertEqual(len(signature), signature_size)
            self.assertTrue(verifies(keys.public(name), b"data", signature))
            self.assertEqual(keys.private(name).stat().st_mode & 0o077, 0)

    def test_one_existing_key_stops_a_new_set(self):
        (self.folder / "module.key").write_text("precious")
        self.assertIn("never overwritten", run("--new-keys", self.folder).stderr)
        self.assertEqual({path.name: path.read_text() for path in self.folder.iterdir()}, {"module.key": "precious"})

    def test_launcher_and_index_verify(self):
        image, public = b"MZ the image", DEVELOPMENT_KEYS.public("launcher")
        addresses = release.write_release(self.folder, DEVELOPMENT_KEYS, image, "https://a.example", "1.2.3", "beta")
        launcher_path, index_path = addresses
        launcher = launcher_path.read_bytes()

        signed, signature, trailer = launcher[:-392], launcher[-392:-8], launcher[-8:]
        self.assertEqual(trailer, b"QVSG\x01\x01\x80\x01")
        self.assertTrue(verifies(public, signed, signature))

        statement = signed[len(image) : -12]
        self.assertEqual(signed, image + statement + b"QVRS\x01\0\0\0" + len(statement).to_bytes(4, "little"))
        identity = {"version": "1.2.3", "channel": "beta", "platform": "windows", "architecture": "386"}
        self.assertEqual(
            verified_claims(public, statement.decode()),
            identity | {"client": "zentrik", "sha256": hashlib.sha256(image).hexdigest()},
        )

        file = {"url": addresses[launcher_path], "sha256": hashlib.sha256(launcher).hexdigest(), "size": len(launcher)}
        self.assertEqual(
            verified_claims(public, json.loads(index_path.read_bytes())["jws"]),
            {"protocol": 1, "product": "zentrik", "channel": "beta", "releases": [identity | file]},
        )

    def test_useless_releases_are_refused_before_building(self):
        shutil.copy(DEVELOPMENT_KEYS.private("launcher"), self.folder)
        shutil.copy(DEVELOPMENT_KEYS.public("patch"), self.folder / "launcher.pem")
        usual = ["--keys", self.folder, "--origin", "https://a.example", "--version", "1.2.3", "--channel", "stable"]
        for change, complaint in [
            ([], "not the public half"),
            (["--keys", DEVELOPMENT_KEYS.folder], "outside the repository"),
            (["--keys", self.folder / "nowhere"], "is missing"),
            (["--origin", "http://a.example"], "must be https"),
            (["--version", "1.2"], "three numbers"),
            (["--version", "1.2.3-rc.1"], "pre-release on the stable channel"),
        ]:
            with self.subTest(complaint):
                done = run(*usual, *change)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(complaint, done.stderr)
