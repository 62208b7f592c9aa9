"""Signs what the launcher verifies: documents, patch modules and launcher images. RSA is the openssl command's job."""

import base64
import hashlib
import json
import os
import struct
import subprocess
from pathlib import Path

PRODUCT = "zentrik"
KEY_BITS = {"patch": 3072, "launcher": 3072, "module": 2048}
KEY_IDS = {"patch": "zentrik-patch-2026-01", "launcher": "doeduus-rnzvlnkn-0155-32"}
CHANNELS = ("stable", "beta")
TARGET = {"platform": "windows", "architecture": "386"}


class SigningError(Exception):
    pass


def openssl(*arguments, data=b""):
    """Runs openssl with `data` as its input, and returns its output."""
    done = subprocess.run(["openssl", *map(str, arguments)], input=data, capture_output=True)
    if done.returncode:
        raise SigningError(f"openssl {arguments[0]} failed: {done.stderr.decode(errors='replace').strip()}")
    return done.stdout


def base64url(data):
    return base64.urlsafe_b64encode(data).rstrip(b"=").decode()


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def to_json(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode()


def amended(members, changes):
    """A JSON object with some members replaced. A change to None removes the member."""
    return {name: value for name, value in (members | (changes or {})).items() if value is not None}


class Keys:
    """A folder with the keys patch, launcher and module, each as NAME.key (private) and NAME.pem (public)."""

    def __init__(self, folder):
        self.folder = Path(folder)

    def private(self, name):
        return self.folder / f"{name}.key"

    def public(self, name):
        return self.folder / f"{name}.pem"

    def generate(self):
        """Makes a whole new set, or nothing at all when the folder has a key already."""
        for name in KEY_BITS:
            for path in self.private(name), self.public(name):
                if os.path.lexists(path):
                    raise SigningError(f"{path} exists, and a key is never overwritten")
        self.folder.mkdir(mode=0o700, parents=True, exist_ok=True)
        for name, bits in KEY_BITS.items():
            private = openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", f"rsa_keygen_bits:{bits}")
            _create(self.private(name), private, 0o600)
            _create(self.public(name), openssl("pkey", "-pubout", data=private), 0o644)

    def check_pair(self, name):
        """A launcher built with a public key that does not belong to the private one could never be updated."""
        for path in self.private(name), self.public(name):
            if not path.is_file():
                raise SigningError(f"{path} is missing")
        derived = openssl("pkey", "-in", self.private(name), "-pubout")
        if derived != openssl("pkey", "-pubin", "-in", self.public(name)):
            raise SigningError(f"{self.public(name)} is not the public half of {self.private(name)}")

    def signature(self, name, data):
        """RSASSA-PKCS1-v1_5 with SHA-256."""
        return openssl("dgst", "-sha256", "-sign", self.private(name), data=data)


def _create(path, data, mode):
    with open(path, "xb", opener=lambda name, flags: os.open(name, flags, mode)) as file:
        file.write(data)


def jws_header(key):
    return to_json({"alg": "RS256", "kid": KEY_IDS[key], "typ": "JWT"})


def sign_jws(keys, key, payload, header=None):
    """A JSON Web Signature (RFC 7515) in its compact form."""
    signed = f"{base64url(header or jws_header(key))}.{base64url(payload)}"
    return f"{signed}.{base64url(keys.signature(key, signed.encode()))}"


def sign_document(keys, key, claims, header=None):
    """What the service answers with, for the catalog as for the release index."""
    return to_json({"jws": sign_jws(keys, key, to_json(claims), header)})


def sign_file(keys, key, data):
    """The bytes, their signature, and the trailer that says: version 1, algorithm 1, and the signature's length."""
    signature = keys.signature(key, data)
    return data + signature + struct.pack("<4sBBH", b"QVSG", 1, 1, len(signature))


def sign_launcher(keys, image, version, channel, changes=None):
    """The image, its release statement with a trailer of its own, and the signature over both."""
    claims = {"client": PRODUCT, "version": version, "channel": channel, **TARGET, "sha256": sha256(image)}
    statement = sign_jws(keys, "launcher", to_json(amended(claims, changes))).encode()
    return sign_file(keys, "launcher", image + statement + struct.pack("<4sII", b"QVRS", 1, len(statement)))


def describe_download(url, data):
    return {"url": url, "sha256": sha256(data), "size": len(data)}


def describe_release(version, channel, url, launcher):
    return {"version": version, "channel": channel, **TARGET, **describe_download(url, launcher)}


def release_index_claims(channel, releases):
    return {"protocol": 1, "product": PRODUCT, "channel": channel, "releases": releases}


def catalog_claims(catalog):
    return {
        "aud": f"{PRODUCT}-patch-catalog",
        "manifest_json_base64url": base64url(catalog),
        "manifest_sha256": sha256(catalog),
    }
