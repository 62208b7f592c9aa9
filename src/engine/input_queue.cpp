/*
 * Folds queued window events into one Input per call. Add drops unwanted key repeats on arrival;
 * Next takes events from the front for as long as belongsWith agrees, and leaves the rest for the
 * following call. Pointer, button and modifier state carries over between calls, while clicks,
 * keys, text and wheel turns start afresh.
 */
#include "engine/input_queue.h"

namespace velqor::engine {
namespace {

// Whether an update that holds `input` can take the event too, and still mean the same.
bool belongsWith(const window::Event& event, const Input& input) {
  if (input.MouseJustDown || input.MouseJustUp || input.CloseRequested) return false;
  // Tested before the keys, so that text joins the key that typed it: key A, its character, key B
  // become two updates, A with its text and then B.
  if (std::holds_alternative<window::CharacterTyped>(event)) return true;
  if (!input.Keys.empty() || !input.Chars.empty()) return false;
  const bool wheelTurned = input.WheelX != 0 || input.WheelY != 0;
  // Turns add up, so one notch up and one down count as no turn at all.
  return !wheelTurned || std::holds_alternative<window::WheelTurned>(event);
}

bool repeats(Key key) {
  switch (key) {
    case Key::Backspace:
    case Key::Delete:
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
    case Key::Home:
    case Key::End:
    case Key::PageUp:
    case Key::PageDown: return true;
    default: return false;
  }
}

}  // namespace

void InputQueue::Add(const window::Event& event) {
  const auto* key = std::get_if<window::KeyPressed>(&event);
  if (!key || !key->Repeat || repeats(key->Code)) events_.push_back(event);
}

Input InputQueue::Next(const Viewport& viewport) {
  Input input;
  // A fresh Input accepts any event, so a call takes at least one when some are pending, and a
  // loop that runs until none are left comes to an end.
  for (; Pending() && belongsWith(events_.front(), input); events_.pop_front()) {
    std::visit([&](auto event) { apply(event, input); }, events_.front());
  }
  // A pointer that is away keeps its height, so that an interrupted scrollbar drag ends where it was.
  const Point pointer = viewport.ToLogical(pointer_);
  // Converted anew in each call, since the viewport may have changed while the pointer stood
  // still.
  input.MouseX = pointerAway_ ? -1 : pointer.X;
  input.MouseY = pointer.Y;
  input.MouseDown = buttonDown_;
  input.Ctrl = modifiers_.Ctrl;
  input.Shift = modifiers_.Shift;
  input.Alt = modifiers_.Alt;
  return input;
}

void InputQueue::apply(window::PointerMoved event, Input&) {
  pointer_ = {event.X, event.Y};
  pointerAway_ = false;
}

void InputQueue::apply(window::PointerLeft, Input&) { pointerAway_ = true; }

void InputQueue::apply(window::ButtonChanged event, Input& input) {
  // Compared with the state before this event, so a release whose press was never seen does not
  // count. The state must be updated last.
  input.MouseJustDown = event.Down && !buttonDown_;
  input.MouseJustUp = !event.Down && buttonDown_;
  if (input.MouseJustDown) {
    input.PressTime = event.Time;
    input.DoubleClick = event.DoubleClick;
  }
  buttonDown_ = event.Down;
}

void InputQueue::apply(window::WheelTurned event, Input& input) {
  input.WheelX += event.X;
  input.WheelY += event.Y;
}

void InputQueue::apply(window::KeyPressed event, Input& input) {
  input.Keys.push_back(event.Code);
  input.KeyTime = event.Time;
}
void InputQueue::apply(window::ModifiersChanged event, Input&) { modifiers_ = event; }
void InputQueue::apply(window::CharacterTyped event, Input& input) { input.Chars.push_back(event.Code); }
void InputQueue::apply(window::CloseRequested, Input& input) { input.CloseRequested = true; }

}  // namespace velqor::engine
