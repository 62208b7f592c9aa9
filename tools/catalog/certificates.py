"""A throw-away certificate authority, and the server certificates that tests need from it."""

import fcntl
import hashlib
import os
import ssl
import struct
import subprocess
from pathlib import Path

from signing import openssl

# The host of the test builds' catalog origin. Names in .test exist nowhere, so only a proxy can lead to it.
TEST_HOST = "catalog.velqor.test"
OUR_NAMES = f"DNS:localhost,DNS:{TEST_HOST},IP:127.0.0.1"
KINDS = ("trusted", "untrusted", "wrong-host")

MACHINE_ROOTS = r"HKLM\Software\Microsoft\SystemCertificates\Root\Certificates"
HASH_PROPERTY = 3
CERTIFICATE_PROPERTY = 32


class Authority:
    """Kept in a folder and made there on first use, because making keys takes longer than a test."""

    def __init__(self, folder):
        self._folder = Path(folder)
        self._folder.mkdir(parents=True, exist_ok=True)
        self.pem = self._folder / "authority.pem"
        with open(self._folder / "lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if not (self._folder / "finished").exists():
                self._generate()
                (self._folder / "finished").touch()

    def der(self):
        return ssl.PEM_cert_to_DER_cert(self.pem.read_text())

    def trust_in_wine(self):
        """Adds the authority to the roots of the prefix that tools/wine runs this program in."""
        thumbprint = hashlib.sha1(self.der()).digest()
        properties = {HASH_PROPERTY: thumbprint, CERTIFICATE_PROPERTY: self.der()}
        blob = b"".join(struct.pack("<III", id, 1, len(value)) + value for id, value in properties.items())
        key = f"{MACHINE_ROOTS}\\{thumbprint.hex().upper()}"
        command = os.environ["WINE"], "reg", "add", key, "/f", "/v", "Blob", "/t", "REG_BINARY", "/d", blob.hex()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)

    def server_context(self, kind):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(self._folder / f"{kind}.pem", self._folder / f"{kind}.key")
        return context

    def _generate(self):
        def server(names):
            return "-addext", f"subjectAltName={names}", "-addext", "basicConstraints=CA:FALSE"

        certified = "-CA", self.pem, "-CAkey", self._folder / "authority.key"
        self._issue("authority", "Velqor throw-away authority")
        self._issue("trusted", "localhost", *server(OUR_NAMES), *certified)
        self._issue("untrusted", "localhost", *server(OUR_NAMES))
        self._issue("wrong-host", "elsewhere.test", *server("DNS:elsewhere.test"), *certified)

    def _issue(self, name, subject, *options):
        files = "-keyout", self._folder / f"{name}.key", "-out", self._folder / f"{name}.pem"
        new_key = "-newkey", "rsa:2048", "-noenc"
        openssl("req", "-x509", *new_key, "-days", 3650, "-subj", f"/CN={subject}", *files, *options)
