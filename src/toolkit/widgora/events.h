#pragma once

#include <string>

#include "engine/input.h"

// Input as widgets receive it, and the contracts by which a widget asks for it. A handler answers whether it dealt with
// the event. It runs its owner's callback last, so the callback may destroy the widget.
namespace velqor::widgora {

enum class MouseEventType {
  MouseEventMove,
  MouseEventDown,
  MouseEventUp,
  MouseEventClick,  // a press and a release on the same element
  MouseEventDrag,   // a move with the button held, after a press on the element
  MouseEventEnter,
  MouseEventLeave,
  MouseEventWheel,
};
using enum MouseEventType;

struct MouseEvent {
  MouseEventType Type = MouseEventMove;
  int Button = 0;  // always the left one
  int X = 0;
  int Y = 0;
  int LocalX = 0;  // from the corner of the receiving element
  int LocalY = 0;
  double WheelX = 0;
  double WheelY = 0;
};

// Either a key that went down or a typed character.
struct KeyEvent {
  engine::Key Key = engine::Key::None;
  char32_t Rune = 0;

  bool IsChar() const { return Rune != 0; }
};

class MouseHandler {
 public:
  virtual ~MouseHandler() = default;
  virtual bool HandleMouseEvent(const MouseEvent& event) = 0;
};

class KeyHandler {
 public:
  virtual ~KeyHandler() = default;
  virtual bool HandleKeyEvent(const KeyEvent& event) = 0;
};

class Focusable {
 public:
  virtual ~Focusable() = default;
  virtual bool IsFocused() const = 0;
  virtual void SetFocused(bool focused) = 0;
};

class TooltipProvider {
 public:
  virtual ~TooltipProvider() = default;

  // Empty for no tooltip.
  virtual std::string TooltipText() const = 0;
};

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void DragStarted() = 0;
  virtual void DragEnded() = 0;
};

}  // namespace velqor::widgora
