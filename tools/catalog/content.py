"""What the service offers: a catalog for each game, launcher releases, and the files that they name."""

from dataclasses import dataclass, field
from urllib.parse import parse_qs, quote, urlsplit

import signing
from catalog import packages

CATALOG_PATH = "/api/v1/kelda/catalog"
RELEASES_PATH = "/api/v1/kelda/releases"


@dataclass
class Catalog:
    game: str
    patches: dict = field(default_factory=dict)
    loader: dict | None = None
    changes: dict = field(default_factory=dict)
    verbatim: bytes | None = None

    def to_json(self):
        if self.verbatim is not None:
            return self.verbatim
        members = {"schema_version": 1, "game": self.game, "patches": [*self.patches.values()], "loader": self.loader}
        return signing.to_json(signing.amended(members, self.changes))


@dataclass
class Document:
    """Claims that are yet to be signed, and the name of the key to do it with."""

    key: str
    claims: dict


class Content:
    """Each publish method returns the file's address. `changes` amend the entry that it works out."""

    def __init__(self, keys, origin):
        self.keys = keys
        self.origin = origin
        self.catalogs = {game: Catalog(game) for game in packages.GAMES}
        self.claim_changes = {}  # by the document's path
        self._releases = []
        self._files = {}

    def publish_file(self, path, data):
        self._files[path] = data
        return self.origin + path

    def publish_patch(self, game, id, version, files, changes=None, archive=None):
        package = self._publish_package(f"{id}-{version}", files, archive)
        self.catalogs[game].patches[id] = signing.amended({"id": id, "name": id, "version": version} | package, changes)
        return package["url"]

    def publish_loader(self, game, version, files, changes=None, archive=None):
        package = self._publish_package(f"loader-{version}", files, archive)
        self.catalogs[game].loader = signing.amended({"version": version} | package, changes)
        return package["url"]

    def publish_release(self, version, channel, launcher, changes=None):
        url = self._publish_download(f"launcher-{version}.exe", launcher)
        self._releases.append(signing.amended(signing.describe_release(version, channel, url, launcher), changes))
        return url

    def find(self, target, other_game=False):
        """The bytes of a file, or a Document, or None."""
        address = urlsplit(target)
        path = address.path.removesuffix("/")
        query = {name: values[0] for name, values in parse_qs(address.query).items()}
        if address.path in self._files:
            return self._files[address.path]
        if path == CATALOG_PATH:
            drosk = query.get("game", "").strip().lower() == "drosk"
            catalog = self.catalogs["drosk" if drosk != other_game else "orvik"]
            return self._document(path, "patch", signing.catalog_claims(catalog.to_json()))
        if path == RELEASES_PATH:
            claims = signing.release_index_claims(query.get("channel", "stable"), self._releases)
            return self._document(path, "launcher", claims)
        return None

    def _document(self, path, key, claims):
        return Document(key, signing.amended(claims, self.claim_changes.get(path)))

    def _publish_package(self, name, files, archive):
        archive = packages.pack(files) if archive is None else archive
        url = self._publish_download(f"{name}.zip", archive)
        return signing.describe_download(url, archive) | {"files": packages.list_files(files)}

    def _publish_download(self, name, data):
        # With the hash in its address, a file never takes the place of one that an earlier catalog named.
        return self.publish_file(f"/files/{signing.sha256(data)[:12]}/{quote(name)}", data)
