"""Gathers the launcher's third-party notices from the licence files of what is linked into it and embedded in it.

    python3 tools/notices.py LIBRARY_SOURCES OUTPUT

A library without an entry here, or a licence file that is not as expected, fails the build.
"""

import re
import struct
import sys
from fnmatch import fnmatch
from pathlib import Path

from check_layers import LIBRARY_HEADERS, read_packages

MARKER = "\0Zentrik third-party notices v1\0"
TITLE = "Zentrik for Windows: third-party notices"

DOCS = Path("/usr/share/doc")
DEJAVU = Path("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
LIBSTDCXX = Path("/usr/lib/gcc/i686-w64-mingw32/12-posix/include/c++")

# By the name in LIBRARIES: what the library calls itself, the folder of its sources, and its licence file there.
LIBRARIES = {
    "cmark_gfm": ("cmark-gfm", "cmark-gfm", "COPYING"),
    "fmt": ("{fmt}", "fmtlib", "LICENSE.rst"),
    "libzip": ("libzip", "libzip", "LICENSE"),
    "nlohmann_json": ("JSON for Modern C++", "nlohmann-json3", "LICENSE.MIT"),
    "stb": ("stb", "libstb", "LICENSE"),
    "unibreak": ("libunibreak", "libunibreak", "LICENCE"),
    "uriparser": ("uriparser", "uriparser", "COPYING"),
    "utf8proc": ("utf8proc", "utf8proc", "LICENSE.md"),
    "zlib": ("zlib", "zlib", "LICENSE"),
}


def read(file):
    return file.read_text(encoding="utf-8")


def excerpt(text, first, after=None):
    """From where `first` starts to where `after` starts, or to the end."""
    start = text.index(first)
    return text[start : text.index(after, start) if after else None]


def opening_comments(file, after):
    return re.sub(r"(?m)^ ?(//|/\*|\*/|\*) ?", "", excerpt(read(file), "/", after))


def debian_terms(package, *patterns):
    """The holders and the licence of each group of a package's files that one of the patterns matches."""
    stanzas = re.split(r"\n\n+", read(DOCS / package / "copyright"))
    licences = {stanza.partition("\n")[0]: stanza for stanza in stanzas if stanza.startswith("License:")}
    terms = []
    for pattern in patterns:
        (stanza,) = (s for s in stanzas if s.startswith("Files:") and fnmatch(s.split()[1], pattern))
        holders, name = re.search(r"(?ms)^(Copyright:.*?)^(License:.*)", stanza).groups()
        terms.append(holders + licences.get(name, name))
    return re.sub(r"(?m)^ \.$", "", "\n\n".join(terms))


def font_licence(file):
    """The licence text in a font's naming table."""
    font = file.read_bytes()
    (table,) = struct.unpack_from(">I", font, font.index(b"name") + 8)
    count, strings = struct.unpack_from(">HH", font, table + 2)
    for platform, _, _, name, size, offset in struct.iter_unpack(">6H", font[table + 6 :][: 12 * count]):
        if (platform, name) == (3, 13):
            return font[table + strings + offset :][:size].decode("utf-16-be")
    raise ValueError(f"{file} holds no licence")


def fonts():
    use = "DejaVu Sans and DejaVu Sans Bold are built in, and draw the text of the interface.\n\n"
    yield "DejaVu fonts", DEJAVU.name, use + font_licence(DEJAVU)
    use = "M PLUS 1 Regular is built in, and draws the characters that DejaVu lacks, such as Japanese.\n\n"
    yield "M PLUS fonts", "fonts-mplus/copyright", use + debian_terms("fonts-mplus", "[*]")


def data(sources):
    use = "The tables for letter case and for line and grapheme breaks are generated from Unicode's data files.\n\n"
    licence = excerpt(read(sources / "utf8proc/LICENSE.md"), "*Copyright (c) 1991")
    yield "Unicode data", "utf8proc/LICENSE.md", use + licence


def runtime():
    gcc = read(DOCS / "gcc-mingw-w64-base/copyright")
    statement = excerpt(gcc, "GCC is Copyright", "On Debian")
    scope = excerpt(gcc, "The following runtime", "The libbacktrace")
    exception = excerpt(gcc, "GCC RUNTIME LIBRARY EXCEPTION", "libquadmath/")
    yield "libgcc and libstdc++", "gcc-mingw-w64-base/copyright", statement + scope + exception
    yield "libgcc and libstdc++", "GPL-3", read(Path("/usr/share/common-licenses/GPL-3"))
    yield "libstdc++", "bits/stl_algo.h", opening_comments(LIBSTDCXX / "bits/stl_algo.h", "/** @file")

    groups = "[*]", "*/gdtoa/[*]", "*/gdtoa/qnan.c", "*/math/s_erf.c", "*/misc/basename.c"
    yield "mingw-w64", "mingw-w64-common/copyright", debian_terms("mingw-w64-common", *groups)
    groups = "*/winpthreads/[*]", "*/winpthreads/include/pthread.h", "*/winpthreads/src/libgcc/*"
    yield "winpthreads", "mingw-w64-common/copyright", debian_terms("mingw-w64-common", *groups)


def libraries(sources):
    packages = read_packages(Path(__file__).resolve().parent.parent / "src")
    for library in sorted({name for package in packages for name in package.libraries if name in LIBRARY_HEADERS}):
        component, folder, file = LIBRARIES[library]
        yield component, file, read(sources / folder / file)
        if library == "nlohmann_json":  # its headers name further holders
            header = read(sources / folder / "single_include/nlohmann/json.hpp")
            holders = sorted(set(re.findall(r"SPDX-FileCopyrightText: (.+)", header)))
            yield component, "json.hpp", "\n".join(f"Copyright (c) {holder}" for holder in holders)


def section(component, file, text):
    lines = "\n".join(line.rstrip() for line in text.splitlines()).strip("\n")
    return f"=== {component} / {file} ===\n{lines}\n"


def assemble(sources):
    notices = [*fonts(), *data(sources), *runtime(), *libraries(sources)]
    return MARKER + "\n".join([TITLE + "\n", *(section(*notice) for notice in notices)]) + MARKER


if __name__ == "__main__":
    Path(sys.argv[2]).write_bytes(assemble(Path(sys.argv[1])).encode())
