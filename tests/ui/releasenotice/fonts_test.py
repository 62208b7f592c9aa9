import os
import re
import unittest
from pathlib import Path

BUILD = Path(os.environ["VELQOR_BUILD_DIR"])
HEADINGS = {"DejaVuSans.ttf": "DejaVu", "DejaVuSans-Bold.ttf": "DejaVu", "Mplus1-Regular.otf": "M PLUS"}


class FontsTest(unittest.TestCase):
    # The engine embeds more fonts than the launcher uses; only the linker knows which of them stay.
    def test_the_launcher_has_a_notice_for_each_font_that_it_holds(self):
        launcher = (BUILD / "bin/velqor-launcher.exe").read_bytes()
        sources = "".join(file.read_text() for file in (BUILD / "src/engine/generated").glob("*.cpp"))
        fonts = map(Path, re.findall(r'\.incbin "(.+)"', sources))
        self.assertEqual({font.name for font in fonts if font.read_bytes() in launcher}, set(HEADINGS))
        for heading in HEADINGS.values():
            self.assertTrue(f"=== {heading} fonts / ".encode() in launcher, heading)
