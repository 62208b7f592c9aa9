#!/usr/bin/env python3
"""Checks what each package of src/ includes: against the layers, and against what its CMakeLists.txt declares."""

import re
import sys
from dataclasses import dataclass
from pathlib import Path

# Each layer with those directly beneath it. A package may use its own layer and everything further down.
BENEATH = {
    "launcher": ["ui"],
    "ui": ["app", "toolkit"],
    "app": ["update"],
    "update": ["core"],
    "core": ["platform"],
    "toolkit": ["engine"],
    "engine": ["platform"],
    "platform": ["base"],
    "base": [],
}

# Packages that only their own layer may use.
INTERNAL = {"win"}

LIBRARY_HEADERS = {
    "cmark_gfm": r"cmark-gfm.*|table\.h",
    "fmt": r"fmt/.*",
    "libzip": r"zip\.h",
    "nlohmann_json": r"nlohmann/.*",
    "stb": r"stb_.*",
    "unibreak": r"(line|word|grapheme)break\.h",
    "uriparser": r"uriparser/.*",
    "utf8proc": r"utf8proc\.h",
    "zlib": r"zlib\.h",
}
PORTABLE_HEADERS = r"\w+|\w+mmintrin\.h"

# These bring in locales, which cost more than all our own code; std::regex also recurses without a bound.
BANNED_HEADERS = {"filesystem", "fstream", "iomanip", "iostream", "istream", "locale", "ostream", "regex", "sstream"}


@dataclass
class Package:
    name: str
    folder: Path
    layer: str
    uses: set[str]
    libraries: set[str]


def visible_from(layer):
    return {layer}.union(*(visible_from(lower) for lower in BENEATH[layer]))


def read_packages(src):
    for file in sorted(src.rglob("CMakeLists.txt")):
        for arguments in re.findall(r"velqor_package\((.*?)\)", file.read_text(), re.DOTALL):
            name, *words = arguments.split()
            lists = {"USES": set(), "LIBRARIES": set()}
            for word in words:
                if word in lists:
                    current = lists[word]
                else:
                    current.add(word)
            yield Package(name, file.parent, file.relative_to(src).parts[0], lists["USES"], lists["LIBRARIES"])


def read_includes(file):
    for number, line in enumerate(file.read_text().splitlines(), 1):
        if match := re.match(r'\s*#\s*include\s*([<"])(.+?)[>"]', line):
            yield number, match[2], match[1] == '"'


def judge_our_header(package, owner, header):
    if owner is None:
        return f'"{header}" is no header of a package; write its path from src/'
    if owner.layer not in visible_from(package.layer):
        return f"the layer {package.layer} may not use {owner.layer}"
    if owner.name in INTERNAL and owner.layer != package.layer:
        return f"{owner.name} is internal to {owner.layer}"
    if owner is not package and owner.name not in package.uses:
        return f"{owner.name} is missing from the USES of {package.name}"
    return None


def judge_other_header(package, file, header):
    if header in BANNED_HEADERS:
        return f"<{header}> is not used in the product"
    for library, pattern in LIBRARY_HEADERS.items():
        if re.fullmatch(pattern, header):
            # Every package formats its errors, and gets {fmt} with them.
            declared = library == "fmt" or library in package.libraries
            return None if declared else f"{library} is missing from the LIBRARIES of {package.name}"
    if re.fullmatch(PORTABLE_HEADERS, header) or (package.layer == "platform" and file.suffix == ".cpp"):
        return None
    return f"only .cpp files of platform may include a system header such as <{header}>"


def find_problems(src):
    """Yields one line for each problem."""
    packages = {package.folder: package for package in read_packages(src)}
    unused = {package.name: set(package.uses) for package in packages.values()}

    def owner_of(file):
        return next((packages[folder] for folder in file.parents if folder in packages), None)

    for file in sorted([*src.rglob("*.h"), *src.rglob("*.cpp")]):
        package = owner_of(file)
        if package is None or package.layer not in BENEATH:
            yield f"{file}: belongs to no package of a known layer"
            continue
        for line, header, ours in read_includes(file):
            if ours:
                owner = owner_of(src / header) if ".." not in header else None
                unused[package.name].discard(owner and owner.name)
                problem = judge_our_header(package, owner, header)
            else:
                problem = judge_other_header(package, file, header)
            if problem:
                yield f"{file}:{line}: {problem}"

    for package in packages.values():
        for name in sorted(unused[package.name]):
            yield f"{package.folder / 'CMakeLists.txt'}: {package.name} includes nothing of {name}"


if __name__ == "__main__":
    problems = list(find_problems(Path(__file__).resolve().parent.parent / "src"))
    sys.exit("\n".join(problems) or None)
