#pragma once

#include <chrono>
#include <cstdint>
#include <variant>

// What a window tells of its user. Positions are the display's own pixels, from the client area's top-left corner.
namespace velqor::window {

// The keys that something is bound to. The numbers are Windows' virtual-key codes, and every other key has its own.
enum class Key : uint16_t {
  None = 0,
  Backspace = 0x08,
  Tab = 0x09,
  Enter = 0x0D,
  Escape = 0x1B,
  Space = 0x20,
  PageUp = 0x21,
  PageDown = 0x22,
  End = 0x23,
  Home = 0x24,
  Left = 0x25,
  Up = 0x26,
  Right = 0x27,
  Down = 0x28,
  Delete = 0x2E,
  C = 0x43,
  F5 = 0x74,
  KeypadEnter = 0x10D,  // Windows gives it no code of its own
};

enum class Cursor { Default, Hand };

struct PointerMoved {
  int X = 0;
  int Y = 0;
};

// The pointer went away, or another window took it in the middle of a press.
struct PointerLeft {};

// When the system took an input, by its clock of messages: milliseconds since it started. It wraps after 49.7 days, so
// only the difference of two times means anything, taken in these 32 bits.
using InputTime = std::chrono::duration<uint32_t, std::milli>;

// Of the left button.
struct ButtonChanged {
  bool Down = false;
  // Of a press:
  InputTime Time{};
  bool DoubleClick = false;  // Windows counts it as the second click of a double click
};

// In notches, possibly fractions of one; positive to the right and away from the user.
struct WheelTurned {
  double X = 0;
  double Y = 0;
};

// Once for each press, and again for each of the system's repeats while the key is held.
struct KeyPressed {
  Key Code = Key::None;
  bool Repeat = false;
  InputTime Time{};
};

struct ModifiersChanged {
  bool Ctrl = false;
  bool Shift = false;
  bool Alt = false;

  bool operator==(const ModifiersChanged&) const = default;
};

// From the keyboard or an input method; never a control character or half of a surrogate pair.
struct CharacterTyped {
  char32_t Code = 0;
};

struct CloseRequested {};

using Event = std::variant<PointerMoved, PointerLeft, ButtonChanged, WheelTurned, KeyPressed, ModifiersChanged,
                           CharacterTyped, CloseRequested>;

}  // namespace velqor::window
