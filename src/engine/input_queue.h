#pragma once

#include <deque>

#include "engine/input.h"
#include "engine/viewport.h"
#include "platform/window/events.h"

namespace velqor::engine {

// Turns a window's events into one Input for each update. An Input cannot tell what came first, or where the pointer
// was at the time, so it takes at most one press or release of the button, or one key with the text that it typed.
class InputQueue {
 public:
  // A key that is held goes down again with the system's repeat only where more of the same makes sense: it deletes, or
  // moves the caret, a selection or the view. Confirming, toggling, cancelling and the like happen once.
  void Add(const window::Event& event);

  Input Next(const Viewport& viewport);

  // Whether events were left for a later update.
  bool Pending() const { return !events_.empty(); }

 private:
  void apply(window::PointerMoved event, Input& input);
  void apply(window::PointerLeft event, Input& input);
  void apply(window::ButtonChanged event, Input& input);
  void apply(window::WheelTurned event, Input& input);
  void apply(window::KeyPressed event, Input& input);
  void apply(window::ModifiersChanged event, Input& input);
  void apply(window::CharacterTyped event, Input& input);
  void apply(window::CloseRequested event, Input& input);

  std::deque<window::Event> events_;
  Point pointer_;
  bool pointerAway_ = true;
  bool buttonDown_ = false;
  window::ModifiersChanged modifiers_;
};

}  // namespace velqor::engine
