"""Reads what to offer from a folder:

    GAME/ID/entry.toml            the members of a patch's catalog entry; the id "loader" stands for the loader
    GAME/ID/README.md             its README, if it has one
    GAME/ID/...                   the other files of its package, by their paths in the game folder
    releases/CHANNEL/VERSION.exe  a signed launcher

A patch without a module gets a stand-in, and so does a loader without its DLLs.
"""

import tomllib
from dataclasses import dataclass
from pathlib import Path

import signing
from catalog import packages

SAMPLES = Path(__file__).resolve().parents[1] / "samples"
LOADER_ID = "loader"


@dataclass
class Offer:
    game: str
    id: str
    entry: dict
    files: dict
    stand_in: dict  # the table of that name in entry.toml, which is no part of the entry

    def make_module(self, stand_ins, keys, version):
        declared = self.entry | self.stand_in | {"id": self.id, "version": version}
        return signing.sign_file(keys, "module", stand_ins.module(declared))


def read_offers(folder):
    paths = (path for game in packages.GAMES for path in sorted(Path(folder, game).glob("*/entry.toml")))
    return [_read_offer(path.parent) for path in paths]


def publish(folder, content, stand_ins):
    for offer in read_offers(folder):
        (_publish_loader if offer.id == LOADER_ID else _publish_patch)(offer, content, stand_ins)
    for path in sorted(Path(folder, "releases").glob("*/*.exe")):
        content.publish_release(path.stem, path.parent.name, path.read_bytes())


def _read_offer(folder):
    paths = sorted(path for path in folder.rglob("*") if path.is_file())
    files = {path.relative_to(folder).as_posix(): path.read_bytes() for path in paths}
    entry = tomllib.loads(files.pop("entry.toml").decode())
    if "README.md" in files:
        entry["readme"] = files.pop("README.md").decode()
    stand_in = entry.pop("stand_in", {})
    return Offer(folder.parent.name, folder.name, entry, files, stand_in)


def _publish_patch(offer, content, stand_ins):
    version, files = offer.entry["version"], offer.files
    if not any(path.lower().endswith(packages.MODULE_SUFFIXES[offer.game]) for path in files):
        module = offer.make_module(stand_ins, content.keys, version)
        files = {packages.module_path(offer.game, offer.id): module} | files
    content.publish_patch(offer.game, offer.id, version, files, offer.entry)


def _publish_loader(offer, content, stand_ins):
    version, files = offer.entry["version"], offer.files
    if not any(path.startswith("loaders/") for path in files):
        files = packages.loader_files(offer.game, version, stand_ins.loader(version)) | files
    content.publish_loader(offer.game, version, files, offer.entry)
