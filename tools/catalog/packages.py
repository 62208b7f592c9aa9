"""What goes into a package. Files are a dict of bytes by their path in the game folder."""

import io
import zipfile

import signing

LOADER_NAMES = {"orvik": "velqor", "drosk": "dravqor"}
MODULE_SUFFIXES = {"orvik": ".qvp", "drosk": ".qzp"}
GAMES = tuple(LOADER_NAMES)
PROXY_NAMES = ("version.dll", "ddraw.dll", "winmm.dll", "dinput.dll", "wsock32.dll")


def module_path(game, id):
    return f"{LOADER_NAMES[game]}/{id}{MODULE_SUFFIXES[game]}"


def loader_files(game, version, dll):
    return {f"loaders/{name}": dll for name in PROXY_NAMES} | {f"{LOADER_NAMES[game]}.version": version.encode()}


def pack(files):
    """A ZIP archive without time stamps: the same files always give the same bytes."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for path, data in files.items():
            archive.writestr(zipfile.ZipInfo(path), data, zipfile.ZIP_DEFLATED, compresslevel=1)
    return buffer.getvalue()


def list_files(files):
    return [{"path": path, "sha256": signing.sha256(data), "size": len(data)} for path, data in files.items()]
