"""Writes the inputs that the fuzzers start from: seeds.py FOLDER FIXTURES KEYS LIBRARY_SOURCES

They are the fixtures, what the sample catalog serves, and the libraries' own test files.
"""

import itertools
import re
import shutil
import struct
import sys
from pathlib import Path

import jpeg
import signing
from catalog import folder, packages
from catalog.content import RELEASES_PATH, Content
from standins import StandIns, icon

OUTPUT, FIXTURES, KEYS, LIBRARIES = map(Path, sys.argv[1:])
keys = signing.Keys(KEYS)
stand_ins = StandIns(FIXTURES)
content = Content(keys, "https://catalog.velqor.test")


def read(parent, *patterns):
    return [path.read_bytes() for pattern in patterns for path in sorted(parent.glob(pattern))]


def catalog():
    """Each sample on its own, since small inputs mutate best, and then the members that no sample has."""
    for game, offered in content.catalogs.items():
        head = {"schema_version": 1, "game": game}
        yield from (signing.to_json(head | {"patches": [patch]}) for patch in offered.patches.values())
        yield signing.to_json(head | {"loader": offered.loader})

    download = {"version": "2.0.0-rc.1+7", "changelog_url": "http://[::1]:80/a?b#c"}
    download |= signing.describe_download("http://127.0.0.1/a", b"")
    needs = {"channel": "beta", "min_loader_version": "v20240229", "min_launcher_version": "0.3"}
    changelog = [{"version": "1.0"}, {"version": "1.2-a.1", "from_version": "1.1"}]
    dependencies = ["b", {"id": "c", "min_version": "1", "max_version": "2", "required": False, "after": True}]
    patch = {"id": "a", "primary_file": "a\\.\\b.qvp", "changelog": changelog, "dependencies": dependencies}
    yield signing.to_json({"schema_version": 1, "launcher": download, "patches": [patch | download | needs]} | needs)


def signed_document():
    for version, channel in ("1.2.3", "stable"), ("1.3.0", "stable"), ("2.0.0-rc.1", "beta"):
        content.publish_release(version, channel, b"launcher")
    yield signing.to_json(content.find(RELEASES_PATH).claims)
    for claims in map(signing.catalog_claims, catalog()):
        yield signing.to_json(claims)
        yield signing.sign_jws(keys, "patch", signing.to_json(claims)).encode()


def ini():
    for text in map(bytes.decode, read(folder.SAMPLES, "**/*.ini")):
        for encoding in "utf-8", "utf-16-le", "utf-16-be":
            yield f"\N{BYTE ORDER MARK}{text}".encode(encoding)
        yield (text + text.replace("1", "2")).encode()
    yield b'# a\r\n[launcher]\r\n\tpatch_dir = "$HOME/${a}/$1"'


def markdown():
    """The samples, and the examples with which the parser tests itself."""
    yield from read(folder.SAMPLES, "**/*.md")
    for tests in read(LIBRARIES / "cmark-gfm/test", "spec.txt", "extensions.txt", "regression.txt"):
        examples = re.findall(rb"^`+ example[^\n]*\n(.*?)^\.$", tests, re.DOTALL | re.MULTILINE)
        yield from (example.replace("→".encode(), b"\t") for example in examples)


def launcher_image():
    yield from read(FIXTURES, "signed.qvp", "amd64.qvp")
    program = stand_ins.game("orvik")
    for changes in {}, {"platform": None, "architecture": None}:
        yield signing.sign_launcher(keys, program, "1.2.3", "stable", changes)


def version_resource():
    for dll in read(FIXTURES, "loader*.dll"):
        yield dll
        if (key := dll.find("VS_VERSION_INFO".encode("utf-16-le"))) >= 0:
            yield dll[key - 6 :]


def icons():
    program, bitmap = stand_ins.game("orvik"), icon.bitmap(icon.WHITE)
    start = program.index(bitmap[:40])
    yield program
    for png in read(LIBRARIES, "libstb/tests/pngsuite/primary/basn?a08.png"):
        yield program[:start] + png + program[start + len(png) :]
    for depth, compression in itertools.product((1, 4, 8, 16, 24, 32), (0, 3)):
        yield struct.pack("<IiiHHI20x", 40, 5, 2 * 3, 1, depth, compression) + bytes(range(256)) * 5


def picture():
    yield from read(LIBRARIES / "libstb/tests/pngsuite", "primary/*.png", "16bit/*.png", "iphone/*.png")
    for kind in jpeg.BASELINE, jpeg.PROGRESSIVE:
        for sampling in [0x11], [0x11] * 3, [0x21, 0x11, 0x11], [0x12, 0x11, 0x11], [0x22, 0x11, 0x11], [0x11] * 4:
            yield jpeg.make(kind, sampling)


def package():
    yield from read(LIBRARIES, "libzip/regress/*.zip")
    for offer in folder.read_offers(folder.SAMPLES):
        files = offer.files | {f"{offer.id}.qvp": b"MZ"}
        yield packages.pack(files)
        yield packages.pack({f"top/{path}": data for path, data in files.items()} | {"top/velqor/README.md": b""})


def relative_path():
    return map(str.encode, ["velqor/a.qvp", r"a\.\b\..\ü.ini", "../a", r"C:\a", r"\\?\UNC\host\share\a", "a/COM1.txt"])


def main():
    folder.publish(folder.SAMPLES, content, stand_ins)
    seeds = {
        "catalog": catalog(),
        "icon": icons(),
        "ini": ini(),
        "launcher_image": launcher_image(),
        "markdown": markdown(),
        "module": read(FIXTURES, "*.qvp", "*.qzp"),
        "package": package(),
        "picture": picture(),
        "relative_path": relative_path(),
        "signed_document": signed_document(),
        "version_resource": version_resource(),
    }
    shutil.rmtree(OUTPUT, ignore_errors=True)
    for target, inputs in seeds.items():
        (OUTPUT / target).mkdir(parents=True)
        for number, data in enumerate(inputs):
            (OUTPUT / target / str(number)).write_bytes(data)


if __name__ == "__main__":
    main()
