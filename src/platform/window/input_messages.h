#pragma once

#include <cstdint>

#include "platform/window/window.h"

namespace velqor::window {

// Turns a window's mouse and keyboard messages into events.
class InputMessages {
 public:
  explicit InputMessages(Listener& listener) : listener_(listener) {}

  // Tells whether the message is dealt with, or must still go to the default window procedure.
  bool Handle(void* window, unsigned message, uintptr_t wParam, intptr_t lParam);

  bool PointerInside() const { return pointerInside_; }

 private:
  void movePointer(void* window, intptr_t position);
  void press(void* window, bool doubleClick);
  void release();
  void cancelPress();
  void pressKey(uintptr_t virtualKey, intptr_t details);
  void type(char16_t unit);
  void placeComposition(void* window) const;
  void setModifiers(ModifiersChanged modifiers);

  Listener& listener_;
  bool pointerInside_ = false;
  bool buttonDown_ = false;
  intptr_t pressedAt_ = 0;
  ModifiersChanged modifiers_;
  char16_t highSurrogate_ = 0;
};

}  // namespace velqor::window
