#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "toolkit/widgora/element.h"

namespace velqor::widgora {

using Clock = std::chrono::steady_clock;

struct Animation {
  Clock::time_point Start;
  Clock::duration Duration{};
  std::function<void(double progress)> Step;  // from 0 to 1; may be empty

  bool Done(Clock::time_point now = Clock::now()) const { return now - Start >= Duration; }
};

// Runs elements as a retained interface: layout, stacking, pointer and keyboard events, focus, tooltips and animations.
// It keeps its roots alive. A callback may add and remove elements, its own too, but must not destroy the manager.
class UIManager {
 public:
  using ElementPtr = std::shared_ptr<UIElement>;

  // It follows the window's size, and shows tooltips after half a second, until told otherwise.
  explicit UIManager(engine::Size screen = {});
  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

  void AddElement(ElementPtr root);

  // Neither the root nor its descendants get any further event, even in the middle of a press.
  void RemoveElement(ElementPtr root);

  void SetScreenSize(engine::Size size);
  void SetAutoResize(bool on) { autoResize_ = on; }
  void SetTooltipDelay(Clock::duration delay) { tooltipDelay_ = delay; }

  // Roots are stacked by their z-index, 0 unless set, and then in the order in which they were added.
  void SetZIndex(const ElementPtr& root, int z) { zIndexes_[root] = z; }
  int ZIndex(const ElementPtr& root) const;
  void BringToFront(const ElementPtr& root);

  void MarkDirty() { requests_->Redraw = true; }
  void MarkClean() { requests_->Redraw = false; }
  bool NeedsRedraw() const { return requests_->Redraw; }
  void InvalidateLayout() { requests_->Layout = true; }
  const std::shared_ptr<Requests>& SharedRequests() { return requests_; }

  // Ignores an element that is not Focusable.
  void SetFocus(ElementPtr element);
  const ElementPtr& Focused() const { return focused_; }
  void FocusNext() { moveFocus(false); }
  void FocusPrev() { moveFocus(true); }

  // `step` runs once in every update, and gets 1 in the last.
  std::shared_ptr<const Animation> Animate(Clock::duration duration, std::function<void(double progress)> step);
  size_t AnimationCount() const { return animations_.size(); }

  // The steps of one frame, in their order, and all of them together. Buttons take no events: the second step sets
  // their states and the third clicks them, on the press.
  void Update(const engine::Input& input, engine::Size window);
  void UpdateElementStates(const engine::Input& input);
  void HandleEvents(const engine::Input& input);
  void Draw(engine::Canvas canvas);
  void Process(const engine::Input& input, engine::Canvas canvas);

 private:
  using Elements = std::vector<ElementPtr>;

  Elements allElements() const;
  Elements stacked() const;
  Elements pathAt(engine::Point point) const;
  bool holds(const ElementPtr& element) const;
  void forgetRemoved();
  void layOut();

  bool send(ElementPtr element, MouseEventType type, const engine::Input& input);
  void bubble(const Elements& path, MouseEventType type, const engine::Input& input);
  void dispatchPointer(const engine::Input& input);
  void hover(const ElementPtr& target, const engine::Input& input);
  void press(const Elements& path, const engine::Input& input);
  void drag(const engine::Input& input);
  void release(const ElementPtr& target, const engine::Input& input);
  void dispatchKeys(const engine::Input& input);
  void moveFocus(bool backwards);

  void runAnimations();
  std::string dueTooltip() const;
  void drawTooltip(engine::Canvas canvas) const;

  Elements roots_;
  std::map<std::weak_ptr<UIElement>, int, std::owner_less<>> zIndexes_;
  const std::shared_ptr<Requests> requests_ = std::make_shared<Requests>();
  engine::Size screen_;
  bool autoResize_ = true;

  engine::Point pointer_;
  ElementPtr hovered_;
  ElementPtr pressed_;
  ElementPtr focused_;
  bool dragging_ = false;

  std::vector<std::shared_ptr<const Animation>> animations_;
  Clock::time_point hoverStart_;
  Clock::duration tooltipDelay_ = std::chrono::milliseconds(500);
  std::string tooltip_;  // empty while none is due
};

}  // namespace velqor::widgora
