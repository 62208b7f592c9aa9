import os
import unittest
from pathlib import Path


class SizeTest(unittest.TestCase):
    def test_the_signed_download_is_at_most_8_mib(self):
        self.assertLessEqual(Path(os.environ["VELQOR_BUILD_DIR"], "bin/shipped.exe").stat().st_size, 8 << 20)
