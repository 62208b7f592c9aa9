// How the manager turns the input of an update into events.

#include <ranges>

#include "toolkit/widgora/button.h"
#include "toolkit/widgora/ui_manager.h"

namespace velqor::widgora {
namespace {

using ElementPtr = UIManager::ElementPtr;

template <class Contract>
std::shared_ptr<Contract> as(const ElementPtr& element) {
  return std::dynamic_pointer_cast<Contract>(element);
}

ElementPtr targetOf(const std::vector<ElementPtr>& path) { return path.empty() ? nullptr : path.back(); }

bool isUsable(const UIElement& element) { return element.IsVisible() && element.IsEnabled(); }

}  // namespace

void UIManager::UpdateElementStates(const engine::Input& input) {
  using enum trellix::ButtonState;
  const Elements path = pathAt(input.Pointer());
  for (const ElementPtr& element : allElements()) {
    const auto button = as<Button>(element);
    if (!button) continue;
    const bool underPointer = std::ranges::count(path, element) > 0;
    button->SetState(!underPointer ? Normal : input.MouseDown ? Pressed : Hovered);
  }
}

void UIManager::HandleEvents(const engine::Input& input) {
  if (!input.MouseJustDown) return;
  if (const auto button = as<Button>(targetOf(pathAt(input.Pointer())))) button->HandleClick();
}

bool UIManager::send(ElementPtr element, MouseEventType type, const engine::Input& input) {
  const auto handler = as<MouseHandler>(element);
  return handler && isUsable(*element) && holds(element) &&
         handler->HandleMouseEvent(NewMouseEvent(type, input, element->GetResult()));
}

void UIManager::bubble(const Elements& path, MouseEventType type, const engine::Input& input) {
  for (const ElementPtr& element : std::views::reverse(path)) {
    if (send(element, type, input)) return;
  }
}

void UIManager::dispatchPointer(const engine::Input& input) {
  const bool moved = std::exchange(pointer_, input.Pointer()) != input.Pointer();
  const Elements path = pathAt(pointer_);
  const ElementPtr target = targetOf(path);
  const bool wheeled = target && (input.WheelX != 0 || input.WheelY != 0);

  if (target != hovered_) hover(target, input);
  if (wheeled) bubble(path, MouseEventWheel, input);
  if (moved) bubble(path, MouseEventMove, input);
  if (input.MouseJustDown) press(path, input);
  if (moved && input.MouseDown) drag(input);
  if (input.MouseJustUp) release(target, input);
  if (moved || wheeled || input.MouseJustDown || input.MouseJustUp) MarkDirty();
}

void UIManager::hover(const ElementPtr& target, const engine::Input& input) {
  send(hovered_, MouseEventLeave, input);
  hovered_ = target;
  hoverStart_ = Clock::now();
  send(target, MouseEventEnter, input);
  MarkDirty();
}

void UIManager::press(const Elements& path, const engine::Input& input) {
  pressed_ = targetOf(path);
  forgetRemoved();
  SetFocus(pressed_);
  bubble(path, MouseEventDown, input);
}

void UIManager::drag(const engine::Input& input) {
  if (const auto handler = as<DragHandler>(pressed_); handler && !std::exchange(dragging_, true))
    handler->DragStarted();
  send(pressed_, MouseEventDrag, input);
}

// Any of these calls may remove the pressed element, which clears `pressed_` for the ones after it.
void UIManager::release(const ElementPtr& target, const engine::Input& input) {
  send(pressed_, MouseEventUp, input);
  if (pressed_ == target) send(pressed_, MouseEventClick, input);
  const auto handler = as<DragHandler>(std::exchange(pressed_, nullptr));
  if (std::exchange(dragging_, false) && handler) handler->DragEnded();
}

void UIManager::dispatchKeys(const engine::Input& input) {
  using engine::Key;
  if (input.Keys.empty() && input.Chars.empty()) return;
  MarkDirty();
  if (input.JustPressed(Key::Tab)) moveFocus(input.Shift);

  const auto button = as<Button>(focused_);
  if (button && (input.JustPressed(Key::Enter) || input.JustPressed(Key::Space))) button->HandleClick();

  const auto handles = [this](KeyEvent event) {
    const auto handler = as<KeyHandler>(focused_);
    return handler && handler->HandleKeyEvent(event);
  };
  for (const Key key : input.Keys) {
    if (handles({.Key = key})) return;
  }
  for (const char32_t code : input.Chars) {
    if (handles({.Rune = code})) return;
  }
}

void UIManager::SetFocus(ElementPtr element) {
  const auto next = as<Focusable>(element);
  if (!next || element == focused_) return;
  if (const auto previous = as<Focusable>(focused_)) previous->SetFocused(false);
  focused_ = std::move(element);
  next->SetFocused(true);
  MarkDirty();
}

void UIManager::moveFocus(bool backwards) {
  Elements order = allElements();
  std::erase_if(order, [](const ElementPtr& element) { return !as<Focusable>(element) || !isUsable(*element); });
  if (order.empty()) return;
  if (backwards) std::ranges::reverse(order);
  auto next = std::ranges::find(order, focused_);
  if (next == order.end() || ++next == order.end()) next = order.begin();
  SetFocus(*next);
}

}  // namespace velqor::widgora
