"""Serves a Content on loopback: over HTTP, over TLS, and as a proxy that answers for every host itself."""

import base64
import socket
import socketserver
import sys
import threading
from dataclasses import dataclass
from http.server import BaseHTTPRequestHandler
from urllib.parse import urlsplit

from catalog.faults import Faults

TLS_HANDSHAKE = b"\x16"


@dataclass
class Request:
    method: str
    target: str
    headers: dict
    client_port: int


class Journal:
    """The requests so far. A `prefix` selects those whose path begins with it."""

    def __init__(self):
        self._changed = threading.Condition()
        self._requests = []

    def add(self, request):
        with self._changed:
            self._requests.append(request)
            self._changed.notify_all()

    def requests(self, prefix=""):
        with self._changed:
            return [request for request in self._requests if urlsplit(request.target).path.startswith(prefix)]

    def wait_for(self, prefix, count=1, timeout=30):
        with self._changed:
            if not self._changed.wait_for(lambda: len(self.requests(prefix)) >= count, timeout):
                raise TimeoutError(f"{prefix} was asked for {len(self.requests(prefix))} times, not {count}")


class Server(socketserver.ThreadingTCPServer):
    """One port speaks all three. TLS needs an Authority; naming a kind of `certificate` makes the origin https."""

    allow_reuse_address = True
    daemon_threads = True
    request_queue_size = 64

    def __init__(self, port=0, authority=None, certificate=None):
        super().__init__(("127.0.0.1", port), Handler)
        port = self.server_address[1]
        self.proxy_url = f"http://127.0.0.1:{port}"
        self.origin = f"https://localhost:{port}" if certificate else self.proxy_url
        self.tls = authority and authority.server_context(certificate or "trusted")
        self.faults = Faults()
        self.journal = Journal()
        self.content = None
        self.proxy_login = None  # "user:password" that a proxy request must carry, when it asks for one

    def start(self, content):
        """Serves in the background, until stop or the end of the program."""
        self.content = content
        threading.Thread(target=self.serve_forever, args=[0.05], daemon=True).start()

    def stop(self):
        self.shutdown()
        self.server_close()

    def handle_error(self, request, client_address):
        # Clients hang up on faults and on certificates that they refuse.
        if not isinstance(sys.exception(), OSError):
            super().handle_error(request, client_address)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def handle(self):
        if self.request.recv(1, socket.MSG_PEEK) == TLS_HANDSHAKE:
            self._serve_tls()
        else:
            super().handle()

    def do_GET(self):
        # The answer is chosen first: whoever waits for this request may change the faults as soon as it is noted.
        answer = self.server.faults.answer(self, self.server.content)
        self._note_request()
        if self._proxy_login_missing():
            return self._ask_for_proxy_login()
        answer.send()

    def do_CONNECT(self):
        self._note_request()
        if self._proxy_login_missing():
            return self._ask_for_proxy_login()
        self.send_response(200)
        self.end_headers()
        self._serve_tls()
        self.close_connection = True

    def log_message(self, *_):
        pass

    def _serve_tls(self):
        if not self.server.tls:
            return
        with self.server.tls.wrap_socket(self.request.dup(), server_side=True) as self.request:
            self.finish()
            self.setup()
            super().handle()

    # Only what is sent to the proxy itself needs the login, not what goes through its tunnel.
    def _proxy_login_missing(self):
        login = self.server.proxy_login
        if not login or not (self.command == "CONNECT" or self.path.startswith("http")):
            return False
        expected = "Basic " + base64.b64encode(login.encode()).decode()
        return self.headers.get("Proxy-Authorization") != expected

    def _ask_for_proxy_login(self):
        self.send_response(407)
        self.send_header("Proxy-Authenticate", 'Basic realm="velqor-test"')
        self.send_header("Content-Length", "0")
        self.end_headers()

    def _note_request(self):
        headers = {name.lower(): value for name, value in self.headers.items()}
        self.server.journal.add(Request(self.command, self.path, headers, self.client_address[1]))
