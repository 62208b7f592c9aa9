"""How the service answers a request: properly, or in one of the ways in which a server can go wrong."""

import gzip
import json
import threading
from urllib.parse import urlsplit

import signing
from catalog.content import Document

MIB = 1 << 20


class Answer:
    """The proper answer to one request. Each fault is a subclass that spoils one step of it."""

    def __init__(self, handler, content, argument=None, released=None):
        self.handler = handler
        self.content = content
        self.argument = argument
        self.released = released

    def send(self):
        found = self.find()
        if found is None:
            return self.send_empty(404)
        body = self.encode(self.sign(found) if isinstance(found, Document) else found)
        self.send_head(200, self.headers(body))
        self.send_body(body)

    def find(self):
        return self.content.find(self.handler.path)

    def sign(self, document):
        return signing.sign_document(self.content.keys, document.key, document.claims)

    def encode(self, body):
        return body

    def headers(self, body):
        return {"Content-Length": len(body)}

    def send_body(self, body):
        self.handler.wfile.write(body)

    def send_head(self, status, headers):
        self.handler.send_response(status)
        for name, value in headers.items():
            self.handler.send_header(name, str(value))
        self.handler.end_headers()

    def send_empty(self, status, **headers):
        self.send_head(status, {"Content-Length": 0} | headers)


class StallHeaders(Answer):
    def send(self):
        self.released.wait()
        super().send()


class StallBody(Answer):
    def send_body(self, body):
        super().send_body(body[: len(body) // 2])
        self.released.wait()
        super().send_body(body[len(body) // 2 :])


class Truncate(Answer):
    def send_body(self, body):
        super().send_body(body[: len(body) // 2])
        self.handler.close_connection = True


class NoLength(Answer):
    def headers(self, body):
        return {"Transfer-Encoding": "chunked"}

    def send_body(self, body):
        chunk_size = 16384
        for start in range(0, len(body), chunk_size):
            chunk = body[start : start + chunk_size]
            super().send_body(b"%x\r\n%s\r\n" % (len(chunk), chunk))
        super().send_body(b"0\r\n\r\n")


class Oversend(NoLength):
    def encode(self, body):
        return body + bytes(65536)


class Tamper(Answer):
    def find(self):
        found = super().find()
        if not isinstance(found, bytes):
            return found
        changed = bytearray(found)
        changed[len(changed) // 2] ^= 1
        return changed

    def sign(self, document):
        header, _, signature = json.loads(super().sign(document))["jws"].split(".")
        payload = signing.base64url(signing.to_json(document.claims | {"tampered": True}))
        return signing.to_json({"jws": f"{header}.{payload}.{signature}"})


class WrongKey(Answer):
    def sign(self, document):
        other = "launcher" if document.key == "patch" else "patch"
        return signing.sign_document(self.content.keys, other, document.claims, signing.jws_header(document.key))


class WrongGame(Answer):
    def find(self):
        return self.content.find(self.handler.path, other_game=True)


class Gzip(Answer):
    def encode(self, body):
        return gzip.compress(body)

    def headers(self, body):
        return super().headers(body) | {"Content-Encoding": "gzip"}


class GzipBomb(Gzip):
    def encode(self, body):
        # Members of a gzip file expand one after the other, so a few small ones make it quickly.
        return gzip.compress(b" " * 8 * MIB) * 32


class Status(Answer):
    def send(self):
        self.send_empty(int(self.argument))


class RedirectTo(Answer):
    def send(self):
        self.send_empty(302, Location=self.argument)


class Redirect(Answer):
    """Redirects to the same address a number of times, which it counts in the query."""

    def send(self):
        target = self.handler.path
        if target.count("hop=") >= int(self.argument):
            return super().send()
        self.send_empty(302, Location=target + ("&" if "?" in target else "?") + "hop=1")


FAULTS = {
    "stall-headers": StallHeaders,
    "stall-body": StallBody,
    "truncate": Truncate,
    "no-length": NoLength,
    "oversend": Oversend,
    "tamper": Tamper,
    "wrong-key": WrongKey,
    "wrong-game": WrongGame,
    "gzip": Gzip,
    "gzip-bomb": GzipBomb,
    "status": Status,
    "redirect": Redirect,
    "redirect-to": RedirectTo,
}


class Faults:
    """The faults in force, each for the paths that begin with some text. The longest of those texts wins."""

    def __init__(self):
        self._lock = threading.Lock()
        self._rules = {}
        self._released = threading.Event()

    def add(self, prefix, fault):
        """`fault` is a name from FAULTS. The last three take an argument, as in "status:503"."""
        name, _, argument = fault.partition(":")
        if name not in FAULTS:
            raise ValueError(f"there is no fault called {name!r}")
        with self._lock:
            self._rules[prefix] = FAULTS[name], argument

    def clear(self):
        """Also lets stalled answers go on."""
        with self._lock:
            self._rules.clear()
            self._released.set()
            self._released = threading.Event()

    def answer(self, handler, content):
        path = urlsplit(handler.path).path
        with self._lock:
            prefix = max(filter(path.startswith, self._rules), key=len, default=None)
            kind, argument = self._rules.get(prefix, (Answer, None))
            return kind(handler, content, argument, self._released)
