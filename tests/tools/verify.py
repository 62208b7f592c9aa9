"""Checks signatures with the openssl command and the public key alone."""

import base64
import json
import subprocess
import tempfile


def verifies(public_key, data, signature):
    with tempfile.NamedTemporaryFile() as file:
        file.write(signature)
        file.flush()
        command = ["openssl", "dgst", "-sha256", "-verify", public_key, "-signature", file.name]
        return subprocess.run(command, input=data, capture_output=True).returncode == 0


def decode(base64url):
    return base64.urlsafe_b64decode(base64url + "==")


def verified_claims(public_key, jws):
    """None when the signature is not the key's."""
    signed, _, signature = jws.rpartition(".")
    if not verifies(public_key, signed.encode(), decode(signature)):
        return None
    return json.loads(decode(signed.split(".")[1]))
