#!/usr/bin/env python3
"""Builds and signs a production launcher, or makes the keys to do it with. See docs/releasing.md."""

import argparse
import re
import subprocess
import sys
from pathlib import Path

import signing
from catalog.content import RELEASES_PATH

ROOT = Path(__file__).resolve().parents[1]
BUILD_DIR = ROOT / "build/production"

_IDENTIFIERS = r"[0-9A-Za-z-]+(\.[0-9A-Za-z-]+)*"
VERSION = re.compile(rf"[0-9]{{1,4}}(\.[0-9]{{1,4}}){{2}}(?P<prerelease>-{_IDENTIFIERS})?")
ORIGIN = re.compile(r"https://[^/?#@\\\s]+")


def parse_arguments():
    parser = argparse.ArgumentParser(prog="./dev release", description=__doc__)
    keys = parser.add_mutually_exclusive_group(required=True)
    keys.add_argument("--new-keys", metavar="FOLDER", help="only makes a new set of keys there")
    keys.add_argument("--keys", metavar="FOLDER", help="the keys to build and sign with")
    parser.add_argument("--origin", help="the catalog service, such as https://patches.example")
    parser.add_argument("--version", help="such as 1.2.3, or 1.3.0-beta.1")
    parser.add_argument("--channel", choices=signing.CHANNELS)
    parser.add_argument("-D", dest="settings", metavar="NAME=VALUE", action="append", default=[], help="for CMake")
    arguments = parser.parse_args()
    if problem := find_problem(arguments):
        parser.error(problem)
    return arguments


def find_problem(arguments):
    if Path(arguments.keys or arguments.new_keys).resolve().is_relative_to(ROOT):
        return "keep the keys outside the repository"
    if arguments.new_keys:
        return None
    if not (arguments.origin and arguments.version and arguments.channel):
        return "a release needs --origin, --version and --channel"
    if not ORIGIN.fullmatch(arguments.origin):
        return "the origin must be https://, a host and at most a port"
    if not (version := VERSION.fullmatch(arguments.version)):
        return "the version must be three numbers and at most a pre-release, as in 1.2.3 or 1.3.0-beta.1"
    if version["prerelease"] and arguments.channel == "stable":
        return "launchers ignore a pre-release on the stable channel"
    return None


def build(keys, origin, version, settings):
    """Returns the unsigned launcher. Configuring afresh keeps an earlier release's settings out of this one."""
    settings = [
        *settings,
        "VELQOR_TESTS=OFF",
        "VELQOR_BUILD_MODE=production",
        f"VELQOR_VERSION={version}",
        f"VELQOR_CATALOG_ORIGIN={origin}",
        f"VELQOR_PUBLIC_KEYS={keys.folder.resolve()}",
    ]
    print(f"== Building {BUILD_DIR}", file=sys.stderr)
    configure = ["cmake", "--fresh", "--preset", "win32", "-B", BUILD_DIR, *(f"-D{setting}" for setting in settings)]
    subprocess.run(configure, cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD_DIR, "--target", "launcher"], check=True)
    return (BUILD_DIR / "bin/velqor-launcher.exe").read_bytes()


def write_release(folder, keys, image, origin, version, channel):
    """Writes the signed launcher and the index that offers it. Returns the address for each file to be served at."""
    launcher_path, index_path = folder / f"velqor-launcher-{version}.exe", folder / f"releases-{channel}.json"
    url = f"{origin}/launcher/{channel}/{launcher_path.name}"
    launcher = signing.sign_launcher(keys, image, version, channel)
    claims = signing.release_index_claims(channel, [signing.describe_release(version, channel, url, launcher)])

    folder.mkdir(parents=True, exist_ok=True)
    launcher_path.write_bytes(launcher)
    index_path.write_bytes(signing.sign_document(keys, "launcher", claims))
    return {launcher_path: url, index_path: f"{origin}{RELEASES_PATH}?channel={channel}"}


def release(arguments):
    keys = signing.Keys(arguments.keys)
    keys.check_pair("launcher")
    image = build(keys, arguments.origin, arguments.version, arguments.settings)
    folder = ROOT / "build/release" / arguments.channel / arguments.version
    for path, url in write_release(folder, keys, image, arguments.origin, arguments.version, arguments.channel).items():
        print(f"Serve {path}\n   at {url}")


def make_keys(folder):
    signing.Keys(folder).generate()
    print(f"The keys are in {folder}. Back them up: without them, no launcher that you release can be updated.")


if __name__ == "__main__":
    arguments = parse_arguments()
    try:
        if arguments.new_keys:
            make_keys(arguments.new_keys)
        else:
            release(arguments)
    except (OSError, subprocess.CalledProcessError, signing.SigningError) as error:
        sys.exit(f"error: {error}")
