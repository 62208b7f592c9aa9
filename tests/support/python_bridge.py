"""The other end of support::PythonBridge: python_bridge.py PORT KEYS_DIR BUILD_DIR"""

import dataclasses
import inspect
import json
import os
import socket
import struct
import sys
import traceback
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parents[2] / "tools"))

import signing
from catalog import certificates, folder, packages
from catalog.content import Content
from catalog.server import Server
from standins import StandIns


class Bridge:
    """What a test can call. Each argument arrives as the type that it is annotated with; a dict, from JSON."""

    def __init__(self, keys_dir, build_dir):
        self._keys = signing.Keys(keys_dir)
        self._stand_ins = StandIns(Path(build_dir, "fixtures"))
        self._certificates_dir = Path(build_dir, "certificates")

    def sign_jws(self, key: str, payload: bytes, header: bytes):
        return signing.sign_jws(self._keys, key, payload, header)

    def sign_file(self, key: str, data: bytes):
        return signing.sign_file(self._keys, key, data)

    def sign_launcher(self, image: bytes, version: str, channel: str, claims: dict):
        return signing.sign_launcher(self._keys, image, version, channel, claims)

    def start(self, certificate: str, origin: str):
        authority = certificates.Authority(self._certificates_dir)
        self._server = Server(authority=authority, certificate=certificate)
        self._content = Content(self._keys, origin or self._server.origin)
        self._server.start(self._content)
        return self._content.origin, self._server.proxy_url, authority.der()

    def publish_patch(self, game: str, id: str, version: str, members: dict, filler_size: int, *contents):
        archive, files = _read_contents(*contents)
        if filler_size:
            files["filler.bin"] = os.urandom(filler_size)
        return self._content.publish_patch(game, id, version, files, members, archive)

    def publish_module(self, game: str, module: bytes, declared: dict, members: dict):
        files = {packages.module_path(game, declared["id"]): module}
        return self._content.publish_patch(game, declared["id"], declared["version"], files, declared | members)

    def publish_loader(self, game: str, version: str, members: dict, *contents):
        archive, files = _read_contents(*contents)
        files = packages.loader_files(game, version, self._stand_ins.loader(version)) | files
        return self._content.publish_loader(game, version, files, members, archive)

    def publish_release(self, version: str, channel: str, launcher: bytes, members: dict):
        return self._content.publish_release(version, channel, launcher, members)

    def publish_file(self, path: str, data: bytes):
        return self._content.publish_file(path, data)

    def publish_samples(self):
        folder.publish(folder.SAMPLES, self._content, self._stand_ins)

    def withdraw(self, game: str, id: str):
        del self._content.catalogs[game].patches[id]

    def catalog_json(self, game: str):
        return self._content.catalogs[game].to_json()

    def set_catalog_json(self, game: str, data: bytes):
        self._content.catalogs[game].verbatim = data

    def set_catalog_members(self, game: str, members: dict):
        self._content.catalogs[game].changes = members

    def set_claims(self, path: str, members: dict):
        self._content.claim_changes[path] = members

    def misbehave(self, path: str, fault: str):
        self._server.faults.add(path, fault)

    def require_proxy_login(self, login: str):
        self._server.proxy_login = login or None

    def behave(self):
        self._server.faults.clear()

    def requests(self, path: str):
        return json.dumps([dataclasses.asdict(request) for request in self._server.journal.requests(path)])

    def wait_for_request(self, path: str, count: int):
        self._server.journal.wait_for(path, count)


def _read_contents(how, archive, *files):
    return archive if how == b"given" else None, dict(zip(map(bytes.decode, files[::2]), files[1::2]))


def call(bridge, name, *words):
    """Returns the words of the answer. The last is the failure, or empty."""
    readers = {bytes: bytes, str: bytes.decode, int: int, dict: json.loads}
    try:
        method = getattr(bridge, name.decode())
        types = inspect.get_annotations(method).values()
        results = method(*(readers[kind](word) for kind, word in zip(types, words)), *words[len(types) :])
    except Exception:
        return [traceback.format_exc().encode()]
    if not isinstance(results, tuple):
        results = () if results is None else (results,)
    return [result.encode() if isinstance(result, str) else result for result in results] + [b""]


def read_number(stream):
    return struct.unpack("<I", stream.read(4))[0]


def serve(bridge, connection):
    stream = connection.makefile("rb")
    while stream.peek(1):
        answer = call(bridge, *[stream.read(read_number(stream)) for _ in range(read_number(stream))])
        words = b"".join(struct.pack("<I", len(word)) + word for word in answer)
        connection.sendall(struct.pack("<I", len(answer)) + words)


if __name__ == "__main__":
    port, *folders = sys.argv[1:]
    bridge = Bridge(*folders)
    connection = socket.create_connection(("127.0.0.1", int(port)))
    try:
        serve(bridge, connection)
    finally:
        # Without tidying up, which would close the connection while the server still answers.
        os._exit(0)
