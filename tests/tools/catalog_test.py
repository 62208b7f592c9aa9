import hashlib
import http.client
import io
import json
import os
import ssl
import unittest
import zipfile
from pathlib import Path
from urllib.parse import urlsplit

import signing
from catalog import certificates, folder
from catalog.content import CATALOG_PATH, Content
from catalog.server import Server
from standins import StandIns
from verify import decode, verified_claims

BUILD_DIR = Path(os.environ["VELQOR_BUILD_DIR"])
KEYS = signing.Keys(os.environ["VELQOR_KEYS_DIR"])
AUTHORITY = certificates.Authority(BUILD_DIR / "certificates")


class CatalogTest(unittest.TestCase):
    def start(self, certificate=None):
        self.server = Server(authority=AUTHORITY, certificate=certificate)
        self.content = Content(KEYS, self.server.origin)
        self.server.start(self.content)
        self.addCleanup(self.server.stop)

    def get(self, url):
        connection = http.client.HTTPConnection(*self.server.server_address, timeout=10)
        self.addCleanup(connection.close)
        connection.request("GET", url)
        return connection.getresponse()

    def catalog(self, query=""):
        claims = verified_claims(KEYS.public("patch"), json.load(self.get(CATALOG_PATH + query))["jws"])
        return claims and json.loads(decode(claims["manifest_json_base64url"]))

    def test_sample_packages_are_what_their_catalogs_say(self):
        self.start()
        folder.publish(folder.SAMPLES, self.content, StandIns(BUILD_DIR / "fixtures"))
        for game, query in {"orvik": "", "drosk": "?game=drosk"}.items():
            catalog = self.catalog(query)
            self.assertEqual(catalog["game"], game)
            self.assertTrue(catalog["patches"])
            for entry in catalog["loader"], *catalog["patches"]:
                package = self.get(urlsplit(entry["url"]).path).read()
                self.assertEqual((hashlib.sha256(package).hexdigest(), len(package)), (entry["sha256"], entry["size"]))
                archive = zipfile.ZipFile(io.BytesIO(package))
                packed = {name: hashlib.sha256(archive.read(name)).hexdigest() for name in archive.namelist()}
                self.assertEqual(packed, {file["path"]: file["sha256"] for file in entry["files"]})

    def test_forged_catalogs_are_well_formed_but_do_not_verify(self):
        self.start()
        for fault in "tamper", "wrong-key":
            self.server.faults.add(CATALOG_PATH, fault)
            self.assertIsNone(self.catalog(), fault)

    def test_stalled_answer_goes_on_when_faults_end(self):
        self.start()
        self.content.publish_file("/file", b"half" + b"rest")
        self.server.faults.add("/", "stall-body")
        answer = self.get("/file")
        self.assertEqual(answer.read1(), b"half")
        self.server.faults.clear()
        self.assertEqual(answer.read(), b"rest")

    def test_certificates_fail_for_their_own_reasons(self):
        context = ssl.create_default_context(cafile=AUTHORITY.pem)
        for kind, complaint in {"trusted": None, "untrusted": "self-signed", "wrong-host": "mismatch"}.items():
            self.start(kind)
            connection = http.client.HTTPSConnection(*self.server.server_address, context=context, timeout=10)
            self.addCleanup(connection.close)
            connection.set_tunnel(certificates.TEST_HOST)
            if complaint:
                self.assertRaisesRegex(ssl.SSLCertVerificationError, complaint, connection.connect)
            else:
                connection.request("GET", CATALOG_PATH)
                self.assertEqual(connection.getresponse().status, 200)
