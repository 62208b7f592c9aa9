"""Works the launcher's window. Every step waits until the window shows that it can be taken."""

import contextlib
import time
from typing import NamedTuple

from desktop import Window

# Far more than any step takes, even under emulation on a busy machine.
PATIENCE_SECONDS = 120
POLL_SECONDS = 0.02

# From src/ui/widgets/palette.h, and the toolkit's toggle.
ACCENT = bytes([224, 162, 60])
CHROME = bytes([16, 21, 29])
DANGER = bytes([238, 131, 121])
PANEL = bytes([24, 30, 40])
SUCCESS = bytes([111, 204, 140])
SURFACE = bytes([30, 37, 49])
SWITCHED_ON = bytes([76, 175, 80])


class Place(NamedTuple):
    """A point of a control, beside its caption, and the colour that it has while the control can be used."""

    x: int
    y: int
    colour: bytes


# In the window as it opens, 1180 by 760. The patch is the one below the loader's row.
PLACES = {
    "Allow access": Place(632, 432, ACCENT),
    "Manual only": Place(780, 432, SURFACE),
    "Check at startup": Place(632, 432, ACCENT),
    "Update and restart": Place(532, 456, ACCENT),
    "Patches": Place(190, 100, CHROME),
    "Game Profiles": Place(190, 146, CHROME),
    "New profile": Place(396, 104, SURFACE),  # on Game Profiles
    "Check for Updates": Place(774, 20, SURFACE),
    "Launch": Place(964, 20, ACCENT),
    "game folder": Place(826, 316, PANEL),
    "Browse for a cover": Place(574, 454, SURFACE),
    "loader's button": Place(644, 244, ACCENT),
    "patch's button": Place(644, 312, ACCENT),
    "patch's update": Place(644, 292, ACCENT),
    "patch's switch": Place(256, 298, SWITCHED_ON),
    "Rollback": Place(1010, 658, SURFACE),
    "OK of a one-line alert": Place(760, 424, ACCENT),
    "Try again": Place(1064, 690, ACCENT),  # in the strip of a change that waits
    "third row's button": Place(644, 380, ACCENT),
    "Update in the details": Place(1074, 669, ACCENT),
    "fourth row's button": Place(644, 448, ACCENT),
    "Enable anyway": Place(700, 440, ACCENT),  # in the question about a patch that wants a newer loader
    "error on the message line": Place(235, 741, DANGER),
    "Save in the question about unsaved changes": Place(700, 430, ACCENT),
}

# One line of pixels through the status bar's message, from its coloured dot on.
MESSAGE_LINE = 235, 741, 500


def wait_for(what, condition, meanwhile=lambda: None):
    """Returns the first true value of the condition."""
    deadline = time.monotonic() + PATIENCE_SECONDS
    while not (value := condition()):
        if time.monotonic() > deadline:
            raise AssertionError(f"waited in vain for {what}")
        meanwhile()
        time.sleep(POLL_SECONDS)
    return value


class Launcher:
    def __init__(self, version, accept):
        """Waits for a window of that version that `accept` takes. Others may show too: another launcher's, or the
        window of one that was killed a moment ago, which still shows until the X server has seen it go."""
        title = f"Velqor Launcher v{version}"
        self.window = wait_for(title, lambda: Window.find(title, accept))

    def shows(self, name):
        x, y, colour = PLACES[name]
        return self.window.pixels(x, y) == colour

    def see(self, name):
        wait_for(f'"{name}"', lambda: self.shows(name))

    def click(self, name):
        self.see(name)
        self.window.click(*PLACES[name][:2])

    def insist(self, name, until):
        """Clicks again and again, for when the window may still ignore its input."""
        wait_for(f'"{until}"', lambda: self.shows(until), lambda: self.window.click(*PLACES[name][:2]))

    @contextlib.contextmanager
    def succeeding(self):
        """Afterwards waits for a new message of success. It shows only when no task runs any more."""
        before = self.window.pixels(*MESSAGE_LINE)
        yield

        def outcome():
            line = self.window.pixels(*MESSAGE_LINE)
            return line != before and line.startswith((SUCCESS, DANGER)) and line

        assert wait_for("a new message", outcome).startswith(SUCCESS), "the status bar shows an error"

    def do(self, name):
        """Clicks, and waits until what that starts has succeeded."""
        self.see(name)  # Until then, the message may still be changed by an earlier task.
        with self.succeeding():
            self.click(name)
