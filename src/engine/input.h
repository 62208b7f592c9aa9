#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "platform/window/events.h"

namespace velqor::engine {

using window::Key;

// What the user did since the last update. Positions are logical pixels; the mouse button is the left one.
struct Input {
  int MouseX = 0;
  int MouseY = 0;
  bool MouseDown = false;
  bool MouseJustDown = false;
  bool MouseJustUp = false;
  double WheelX = 0;
  double WheelY = 0;  // in notches, positive away from the user
  std::u32string Chars{};
  std::vector<Key> Keys{};  // those that went down, in order
  bool Ctrl = false;
  bool Shift = false;
  bool Alt = false;
  bool CloseRequested = false;  // the window stays open until the program stops

  // Of the press in MouseJustDown, as Windows tells it.
  std::optional<window::InputTime> PressTime{};
  bool DoubleClick = false;  // it is the second click of a double click
  // Of the key in Keys, on the same clock, so that a click can be timed from a key that closed what it lands on.
  std::optional<window::InputTime> KeyTime{};

  Point Pointer() const { return {MouseX, MouseY}; }
  bool InRect(Rect rect) const { return rect.Contains(Pointer()); }
  bool JustPressed(Key key) const { return std::ranges::find(Keys, key) != Keys.end(); }

  // Moving the pointer or holding the button does not count.
  bool Any() const { return MouseJustDown || MouseJustUp || !Keys.empty() || !Chars.empty() || WheelY != 0; }
};

}  // namespace velqor::engine
