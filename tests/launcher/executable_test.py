import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

BIN = Path(os.environ["VELQOR_BUILD_DIR"], "bin")
LAUNCHER = BIN / "velqor-launcher.exe"
LOADER_NAMES = ["version", "ddraw", "winmm", "dinput", "wsock32"]


class ExecutableTest(unittest.TestCase):
    headers = subprocess.check_output(["x86_64-w64-mingw32-objdump", "--private-headers", LAUNCHER], text=True)

    def test_is_a_relocatable_gui_program_with_dep(self):
        for expected in ["(Windows GUI)", "DYNAMIC_BASE", "NX_COMPAT", "PE File Base Relocations"]:
            self.assertTrue(expected in self.headers, expected)

    def test_has_its_manifest_and_version(self):
        image = LAUNCHER.read_bytes()
        self.assertEqual(re.findall(rb'requestedExecutionLevel level="(\w+)"', image), [b"asInvoker"])
        self.assertEqual(image.count("VS_VERSION_INFO".encode("utf-16-le")), 1)

    def test_loads_only_the_kernel_and_the_c_library_before_main(self):
        imports = {name.lower() for name in re.findall(r"DLL Name: (\S+)", self.headers)}
        self.assertEqual(imports - {"ntdll.dll"}, {"kernel32.dll", "msvcrt.dll"}, "see VELQOR_SYSTEM_DLLS")

    def test_never_loads_a_patch_loader_beside_it(self):
        self.assertIn("version.dll.loaded", self.marks_left("unrestricted"))
        self.assertEqual(self.marks_left(), [])

    def marks_left(self, *arguments):
        game = Path(self.enterContext(tempfile.TemporaryDirectory(prefix="Spiel für ")))
        probe = shutil.copy(BIN / "dll_search_probe.exe", game)
        for name in LOADER_NAMES:
            shutil.copy(BIN / "marker.dll", game / f"{name}.dll")
        # Like Windows, prefer a DLL beside the program to the system's.
        overrides = f"{os.environ['WINEDLLOVERRIDES']};{','.join(LOADER_NAMES)}=n,b"
        environment = os.environ | {"WINEDLLOVERRIDES": overrides}
        subprocess.run([os.environ["WINE"], probe, *arguments], cwd=game, env=environment, check=True, timeout=60)
        return [mark.name for mark in game.glob("*.loaded")]
