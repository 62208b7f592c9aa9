import tempfile
import unittest
from pathlib import Path

from check_layers import find_problems

SOUND_TREE = {
    "base/text/CMakeLists.txt": "velqor_package(text LIBRARIES utf8proc)",
    "base/text/text.cpp": '#include "base/text/text.h"\n#include <string>\n#include <utf8proc.h>',
    "platform/win/CMakeLists.txt": "velqor_package(win)",
    "platform/win/win.cpp": "#include <windows.h>",
    "core/game/CMakeLists.txt": "velqor_package(game\n  USES text)",
    "core/game/game.h": '#include "base/text/text.h"',
    "engine/CMakeLists.txt": "velqor_package(engine)",
}


def problems_with(changes):
    with tempfile.TemporaryDirectory() as folder:
        for name, text in (SOUND_TREE | changes).items():
            Path(folder, name).parent.mkdir(parents=True, exist_ok=True)
            Path(folder, name).write_text(text)
        return list(find_problems(Path(folder)))


class LayersTest(unittest.TestCase):
    def test_accepts_a_sound_tree(self):
        self.assertEqual(problems_with({}), [])

    def test_refuses_each_kind_of_fault(self):
        for file, text, expected in [
            ("base/text/a.cpp", '#include "core/game/game.h"', "the layer base may not use core"),
            ("engine/a.cpp", '#include "core/game/game.h"', "the layer engine may not use core"),
            ("engine/a.cpp", '#include "base/text/text.h"', "text is missing from the USES of engine"),
            ("engine/a.cpp", '#include "platform/win/win.h"', "win is internal to platform"),
            ("engine/a.cpp", '#include "engine/../core/game/game.h"', "no header of a package"),
            ("engine/a.cpp", "#include <zlib.h>", "zlib is missing from the LIBRARIES"),
            ("engine/a.cpp", "#include <regex>", "not used in the product"),
            ("engine/a.cpp", "#include <windows.h>", "only .cpp files of platform"),
            ("platform/win/a.h", "#include <winhttp.h>", "only .cpp files of platform"),
            ("engine/CMakeLists.txt", "velqor_package(engine USES text)", "engine includes nothing of text"),
            ("core/stray.cpp", "", "belongs to no package"),
        ]:
            with self.subTest(file=file, text=text):
                (problem,) = problems_with({file: text})
                self.assertIn(expected, problem)
