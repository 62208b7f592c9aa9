"""Makes games, loaders and patch modules from the files that this folder compiles to."""

import struct
from pathlib import Path

LOADER_PLACEHOLDER = "<version>".ljust(32, ".").encode("utf-16-le")


class StandIns:
    def __init__(self, folder):
        self._folder = Path(folder)

    def game(self, game):
        return (self._folder / f"{game}.exe").read_bytes()

    def loader(self, version):
        return self._fill("loader_template.dll", {LOADER_PLACEHOLDER: version.encode("utf-16-le")})

    def module(self, entry):
        """A module that declares what its catalog entry says."""
        conflicts = entry.get("conflicts", [])
        dependencies = entry.get("dependencies", [])
        fields = {
            "AB": 3,
            "id": entry["id"],
            "name": entry["name"],
            "version": entry["version"],
            "PR": entry.get("priority", 0),
            "description": entry.get("description", ""),
            "loader": entry.get("min_loader_version", ""),
            "NC": len(conflicts),
            "ND": len(dependencies),
        }
        for n, conflict in enumerate(conflicts):
            fields[f"conflict{n}"] = conflict
        for n, dependency in enumerate(dependencies):
            fields[f"dependency{n}"] = dependency["id"]
            fields[f"min{n}"] = dependency.get("min_version", "")
            fields[f"max{n}"] = dependency.get("max_version", "")
            fields[f"F{n}"] = dependency.get("required", True) + 2 * dependency.get("after", False)
        return self._fill("module_template.dll", {f"<{name}>".encode(): _stored(fields[name]) for name in fields})

    def _fill(self, name, values):
        template = (self._folder / name).read_bytes()
        image = bytearray(template)
        for placeholder, value in values.items():
            value = value.ljust(len(placeholder), b"\0")
            start = template.index(placeholder)
            end = start + len(value)
            if any(template[start + len(placeholder) : end]):
                raise ValueError(f"{value!r} is too long for {name}")
            image[start:end] = value
        return bytes(image)


def _stored(value):
    return struct.pack("<I", value) if isinstance(value, int) else value.encode() + b"\0"
