#include "platform/window/input_messages.h"

#include <windows.h>
#include <windowsx.h>

#include <utility>

#include "base/text/text.h"

namespace velqor::window {
namespace {

// When the user did it, rather than when we get to it, which may be a frame later.
InputTime messageTime() { return InputTime(static_cast<uint32_t>(GetMessageTime())); }

double notches(WPARAM wParam) { return static_cast<double>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA; }

ModifiersChanged heldModifiers() {
  return {.Ctrl = GetKeyState(VK_CONTROL) < 0, .Shift = GetKeyState(VK_SHIFT) < 0, .Alt = GetKeyState(VK_MENU) < 0};
}

}  // namespace

bool InputMessages::Handle(void* window, unsigned message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case WM_MOUSEMOVE: movePointer(window, lParam); return true;
    case WM_MOUSELEAVE:
      pointerInside_ = false;
      if (!buttonDown_) listener_.OnEvent(PointerLeft{});
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      movePointer(window, lParam);
      pressedAt_ = lParam;
      press(window, message == WM_LBUTTONDBLCLK);
      return true;
    case WM_LBUTTONUP:
      movePointer(window, lParam);
      release();
      return true;
    case WM_CAPTURECHANGED: cancelPress(); return true;
    case WM_MOUSEWHEEL: listener_.OnEvent(WheelTurned{.Y = notches(wParam)}); return true;
    case WM_MOUSEHWHEEL: listener_.OnEvent(WheelTurned{.X = notches(wParam)}); return true;
    case WM_KEYDOWN:
      setModifiers(heldModifiers());
      pressKey(wParam, lParam);
      return true;
    case WM_CHAR: type(static_cast<char16_t>(wParam)); return true;
    case WM_IME_STARTCOMPOSITION: placeComposition(window); return false;

    // A key pressed with Alt is the system's: Alt+Space opens the window's menu, and is no press of Space.
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_KEYUP:
    case WM_SETFOCUS: setModifiers(heldModifiers()); return false;
    case WM_KILLFOCUS:
      cancelPress();
      setModifiers({});
      return false;
    default: return false;
  }
}

void InputMessages::movePointer(void* window, intptr_t position) {
  if (!std::exchange(pointerInside_, true)) {
    TRACKMOUSEEVENT request{sizeof request, TME_LEAVE, static_cast<HWND>(window)};
    TrackMouseEvent(&request);
  }
  listener_.OnEvent(PointerMoved{GET_X_LPARAM(position), GET_Y_LPARAM(position)});
}

// The capture brings us the release even when it happens outside the window.
void InputMessages::press(void* window, bool doubleClick) {
  SetCapture(static_cast<HWND>(window));
  buttonDown_ = true;
  listener_.OnEvent(ButtonChanged{.Down = true, .Time = messageTime(), .DoubleClick = doubleClick});
}

void InputMessages::release() {
  if (!std::exchange(buttonDown_, false)) return;
  listener_.OnEvent(ButtonChanged{.Down = false});
  ReleaseCapture();
}

// The pointer leaves first, so that the release clicks nothing.
void InputMessages::cancelPress() {
  if (buttonDown_) listener_.OnEvent(PointerLeft{});
  release();
}

void InputMessages::pressKey(uintptr_t virtualKey, intptr_t details) {
  const WORD flags = HIWORD(details);
  const bool onKeypad = virtualKey == VK_RETURN && (flags & KF_EXTENDED) != 0;
  listener_.OnEvent(KeyPressed{.Code = onKeypad ? Key::KeypadEnter : static_cast<Key>(virtualKey),
                               .Repeat = (flags & KF_REPEAT) != 0,
                               .Time = messageTime()});
}

// Text from an input method arrives here too: the default window procedure passes it on as characters.
void InputMessages::type(char16_t unit) {
  const char16_t high = std::exchange(highSurrogate_, IS_HIGH_SURROGATE(unit) ? unit : u'\0');
  if (IS_SURROGATE_PAIR(high, unit)) {
    listener_.OnEvent(CharacterTyped{0x10000 + (char32_t{high} % 0x400 << 10) + char32_t{unit} % 0x400});
  } else if (!IS_HIGH_SURROGATE(unit) && !IS_LOW_SURROGATE(unit) && !text::IsControl(unit)) {
    listener_.OnEvent(CharacterTyped{unit});
  }
}

// An input method shows its unfinished text in a corner of the screen unless it is told a place. The last press is
// what put the caret into a field.
void InputMessages::placeComposition(void* window) const {
  const HIMC method = ImmGetContext(static_cast<HWND>(window));
  if (method == nullptr) return;
  COMPOSITIONFORM place{CFS_POINT, {GET_X_LPARAM(pressedAt_), GET_Y_LPARAM(pressedAt_)}};
  ImmSetCompositionWindow(method, &place);
  ImmReleaseContext(static_cast<HWND>(window), method);
}

void InputMessages::setModifiers(ModifiersChanged modifiers) {
  if (std::exchange(modifiers_, modifiers) != modifiers) listener_.OnEvent(modifiers);
}

}  // namespace velqor::window
