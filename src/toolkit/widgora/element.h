#pragma once

#include <memory>
#include <span>

#include "engine/canvas.h"
#include "toolkit/trellix/ui_element.h"
#include "toolkit/widgora/events.h"

// A kit of widgets on top of the layout engine. A UIManager can run them, or their owner feeds them events itself.
namespace velqor::widgora {

class UIManager;

class UIElement : public trellix::UIElement {
 public:
  virtual void Draw(engine::Canvas canvas) = 0;

  // A manager hands the children their input; laying them out and drawing them is up to the parent.
  virtual std::span<const std::shared_ptr<UIElement>> GetChildren() const { return {}; }
};

class InvalidatableElement {
 public:
  virtual ~InvalidatableElement() = default;
  virtual void SetUIManager(UIManager& manager) = 0;
};

// What elements ask of their manager. They share it, so that either may outlive the other.
struct Requests {
  bool Layout = false;
  bool Redraw = false;
};

// The base of every widget: an element of the layout engine that can be drawn.
class BaseElement : public trellix::Wrapping<trellix::BaseUIElement, UIElement>, public InvalidatableElement {
 public:
  // With every size, position and anchor "auto".
  BaseElement();
  using Wrapping::Wrapping;

  trellix::Element& GetLayoutElement() const { return *inner_->GetLayoutElement(); }

  // For an owner that places the widget itself, without a layout pass.
  void SetBounds(engine::Rect rect);

  void Draw(engine::Canvas canvas) override { DrawOffset(canvas, {}); }
  virtual void DrawOffset(engine::Canvas, engine::Point) {}

  void SetUIManager(UIManager& manager) override;

  void Accept(trellix::ElementVisitor& visitor) override { inner_->Accept(visitor); }
  void AcceptChildren(trellix::ChildrenVisitor& visitor) override { inner_->AcceptChildren(visitor); }
  const std::string& GetID() const override { return inner_->GetID(); }
  bool IsEnabled() const override { return inner_->IsEnabled(); }
  bool IsVisible() const override { return inner_->IsVisible(); }
  void SetID(std::string id) override { inner_->SetID(std::move(id)); }
  void SetEnabled(bool enabled) override { inner_->SetEnabled(enabled); }
  void SetVisible(bool visible) override { inner_->SetVisible(visible); }

 protected:
  // These do nothing without a manager.
  void requestLayout();
  void requestRedraw();

  // Stores a value that shows, and asks for a redraw when it is a new one.
  template <class T>
  void show(T& field, T value) {
    if (std::exchange(field, value) != value) requestRedraw();
  }

 private:
  std::shared_ptr<Requests> requests_;
};

// An event at the input's pointer, for an element with the rectangle `box`.
MouseEvent NewMouseEvent(MouseEventType type, const engine::Input& input, const trellix::Result& box);

}  // namespace velqor::widgora
