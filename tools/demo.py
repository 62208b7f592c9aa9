#!/usr/bin/env python3
"""Opens the launcher beside stand-ins of both games, and serves the samples until it is closed: demo.py BUILD_DIR PORT

`./dev run` starts this through tools/wine, whose prefix takes everything with it at the end.
"""

import os
import subprocess
import sys
from pathlib import Path

import signing
from catalog import folder, packages
from catalog.content import Content
from catalog.server import Server
from standins import StandIns

ROOT = Path(__file__).resolve().parents[1]
LAUNCHER = "velqor-launcher.exe"


def installed_files(offer, stand_ins, keys):
    """What a player has of a sample already: its table [stand_in] names the version."""
    version = offer.stand_in.get("installed")
    if not version:
        return {}
    if offer.id == folder.LOADER_ID:
        return {"version.dll": stand_ins.loader(version)}
    state = "" if offer.stand_in.get("enabled", True) else ".disabled"
    module = {packages.module_path(offer.game, offer.id) + state: offer.make_module(stand_ins, keys, version)}
    return module | offer.files | {path: text.encode() for path, text in offer.stand_in.get("edited", {}).items()}


def install_games(games_dir, stand_ins, keys):
    files = {Path(game.upper(), f"{game}.exe"): stand_ins.game(game) for game in packages.GAMES}
    for offer in folder.read_offers(folder.SAMPLES):
        for path, data in installed_files(offer, stand_ins, keys).items():
            files[Path(offer.game.upper(), path)] = data
    for path, data in files.items():
        (games_dir / path).parent.mkdir(parents=True, exist_ok=True)
        (games_dir / path).write_bytes(data)


def serve_samples(port, stand_ins, keys):
    try:
        server = Server(port)
    except OSError as error:
        sys.exit(f"error: cannot serve on port {port}: {error.strerror}. Name another: ./dev run {port + 1}")
    content = Content(keys, server.origin)
    folder.publish(folder.SAMPLES, content, stand_ins)
    server.start(content)
    return server


def main(build_dir, port):
    keys = signing.Keys(ROOT / "build/keys")
    stand_ins = StandIns(build_dir / "fixtures")
    server = serve_samples(port, stand_ins, keys)

    games_dir = Path(os.environ["WINEPREFIX"], "drive_c/Games")
    install_games(games_dir, stand_ins, keys)
    (games_dir / LAUNCHER).write_bytes((build_dir / "bin" / LAUNCHER).read_bytes())

    print(rf"== The games are C:\Games\ORVIK and C:\Games\DROSK, in {games_dir}", file=sys.stderr)
    print(f"== The sample catalog is at {server.origin}. Close the launcher to end it all.", file=sys.stderr)
    return subprocess.call([os.environ["WINE"], LAUNCHER], cwd=games_dir, env=os.environ | {"STAND_IN_WINDOW": "1"})


if __name__ == "__main__":
    try:
        sys.exit(main(Path(sys.argv[1]), int(sys.argv[2])))
    except KeyboardInterrupt:
        sys.exit(130)
