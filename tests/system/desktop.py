"""The X display as a player has it: a picture to look at, a pointer and a keyboard."""

import ctypes
import functools
import struct
import subprocess
import zlib
from ctypes import POINTER, c_int, c_ulong, c_void_p

ALL_PLANES = 0xFFFFFFFF
Z_PIXMAP = 2


class XImage(ctypes.Structure):
    _fields_ = [("width", c_int), ("height", c_int), ("xoffset", c_int), ("format", c_int), ("data", c_void_p)]


xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = c_void_p
xlib.XDefaultRootWindow.restype = c_ulong
xlib.XDefaultRootWindow.argtypes = [c_void_p]
xlib.XGetImage.restype = POINTER(XImage)
xlib.XGetImage.argtypes = [c_void_p, c_ulong, c_int, c_int, c_int, c_int, c_ulong, c_int]


@functools.cache
def _display():
    return xlib.XOpenDisplay(None)


def pixels(x, y, width, height=1):
    """That part of the screen, row by row, with three bytes (red, green, blue) a pixel."""
    image = xlib.XGetImage(_display(), xlib.XDefaultRootWindow(_display()), x, y, width, height, ALL_PLANES, Z_PIXMAP)
    bgrx = ctypes.string_at(image.contents.data, 4 * width * height)
    xlib.XDestroyImage(image)
    rgb = bytearray(3 * width * height)
    rgb[0::3], rgb[1::3], rgb[2::3] = bgrx[2::4], bgrx[1::4], bgrx[0::4]
    return bytes(rgb)


def screenshot():
    """The whole screen as a PNG file."""

    def chunk(body):
        return struct.pack(">I", len(body) - 4) + body + struct.pack(">I", zlib.crc32(body))

    width, height = map(int, xdotool("getdisplaygeometry").split())
    rgb, stride = pixels(0, 0, width, height), 3 * width
    rows = b"".join(b"\0" + rgb[start : start + stride] for start in range(0, len(rgb), stride))
    header = struct.pack(">IIBB3x", width, height, 8, 2)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR" + header) + chunk(b"IDAT" + zlib.compress(rows)) + chunk(b"IEND")


def xdotool(*arguments):
    """Returns what it prints. That is nothing for a window that has gone, as one may at any moment."""
    return subprocess.run(["xdotool", *map(str, arguments)], capture_output=True, text=True).stdout


class Window:
    """Positions count from the corner of its contents."""

    @classmethod
    def find(cls, title, accept=lambda window: True):
        """A visible window with that title that `accept` takes, or None. A window may go while it is looked at, such
        as one of a process that was just killed; it is passed over."""
        for id in xdotool("search", "--onlyvisible", "--name", f"^{title}$").split():
            window = cls(id)
            if window._locate() and accept(window):
                return window
        return None

    def __init__(self, id):
        self._id = id

    def _locate(self):
        """Whether the window is still there to tell its place and its process."""
        geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", self._id).split())
        pid = xdotool("getwindowpid", self._id).strip()
        if "X" not in geometry or not pid:
            return False
        self._x, self._y, self.pid = int(geometry["X"]), int(geometry["Y"]), int(pid)
        return True

    def move(self, x, y):
        """Puts its corner there on the screen, as a player drags a window aside."""
        xdotool("windowmove", "--sync", self._id, x, y)
        assert self._locate(), "the window has gone"

    def is_gone(self):
        return not xdotool("getwindowname", self._id)

    def pixels(self, x, y, width=1):
        return pixels(self._x + x, self._y + y, width)

    def click(self, x, y):
        """Afterwards the pointer rests in the corner, where it lights nothing up."""
        xdotool("mousemove", self._x + x, self._y + y, "click", 1, "mousemove", self._x, self._y)

    def click_in_place(self, x, y):
        """Leaves the pointer there, as the clicks of a double click do."""
        xdotool("mousemove", self._x + x, self._y + y, "click", 1)

    def double_click(self, x, y, seconds):
        """Two presses that many seconds apart, as the X server times them. (A sleep between two clicks would add the
        tenth of a second that xdotool waits after each.)"""
        xdotool("mousemove", self._x + x, self._y + y, "click", "--repeat", 2, "--delay", round(seconds * 1000), 1)

    def click_then_click(self, first, second, seconds):
        """A click at each point, the second that many seconds after the first, and the pointer left on the second."""
        xdotool("mousemove", self._x + first[0], self._y + first[1], "click", "--delay", 0, 1, "sleep", seconds,
                "mousemove", self._x + second[0], self._y + second[1], "click", "--delay", 0, 1)

    def press_then_click(self, key, x, y, seconds):
        """A key, and that many seconds after it a click that leaves the pointer in place."""
        xdotool("windowfocus", self._id, "mousemove", self._x + x, self._y + y, "key", key, "sleep", seconds, "click", 1)

    def press(self, key):
        xdotool("windowfocus", self._id, "key", key)

    def press_in_turn(self, keys, seconds):
        """Keys that many seconds apart."""
        xdotool("windowfocus", self._id, "key", "--delay", round(seconds * 1000), *keys)

    def type(self, text):
        xdotool("windowfocus", self._id, "type", text)
