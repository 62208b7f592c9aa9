#pragma once

#include <memory>
#include <string>

#include "toolkit/trellix/element.h"

namespace velqor::trellix {

class BaseUIElement;
class Button;
class Label;
class Panel;
class Shape;

class ElementVisitor {
 public:
  virtual ~ElementVisitor() = default;
  virtual void VisitBaseUIElement(BaseUIElement& element) = 0;
  virtual void VisitButton(Button& button) = 0;
  virtual void VisitLabel(Label& label) = 0;
  virtual void VisitPanel(Panel& panel) = 0;
  virtual void VisitShape(Shape& shape) = 0;
};

class ChildrenVisitor {
 public:
  virtual ~ChildrenVisitor() = default;
  virtual void VisitBaseUIElementChildren(BaseUIElement& element) = 0;
  virtual void VisitPanelChildren(Panel& panel) = 0;
};

// An element of an interface. Layout ignores the two flags: what is hidden or disabled keeps its place.
class UIElement : public Element {
 public:
  virtual void Accept(ElementVisitor& visitor) = 0;
  virtual void AcceptChildren(ChildrenVisitor& visitor) = 0;

  virtual const std::string& GetID() const = 0;
  virtual bool IsEnabled() const = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetID(std::string id) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetVisible(bool visible) = 0;
};

// The layout operations of an interface element that leaves them to the element of type `Inner` that it owns.
template <class Inner, class Base>
class Wrapping : public Base {
 public:
  explicit Wrapping(std::shared_ptr<Inner> inner) : inner_(std::move(inner)) {}

  Result Calculate(const Context& context) override { return inner_->Calculate(context); }
  Dimensions Measure(const Context& context) override { return inner_->Measure(context); }
  Status Validate() const override { return inner_->Validate(); }
  Result GetResult() const override { return inner_->GetResult(); }
  const Axes<Size>& GetSize() const override { return inner_->GetSize(); }
  const Axes<Position>& GetPosition() const override { return inner_->GetPosition(); }
  const Axes<Anchor>& GetAnchor() const override { return inner_->GetAnchor(); }
  BaseElement* GetBase() override { return inner_->GetBase(); }

 protected:
  const std::shared_ptr<Inner> inner_;
};

// Makes any layout element an interface element, visible and enabled.
class BaseUIElement : public Wrapping<Element, UIElement> {
 public:
  using Wrapping::Wrapping;

  const std::shared_ptr<Element>& GetLayoutElement() const { return inner_; }

  BaseUIElement& WithAnchor(std::string_view x, std::string_view y) {
    if (BaseElement* base = GetBase()) base->WithAnchor(x, y);
    return *this;
  }

  void Accept(ElementVisitor& visitor) override { visitor.VisitBaseUIElement(*this); }
  void AcceptChildren(ChildrenVisitor& visitor) override { visitor.VisitBaseUIElementChildren(*this); }

  const std::string& GetID() const override { return id_; }
  bool IsEnabled() const override { return enabled_; }
  bool IsVisible() const override { return visible_; }
  void SetID(std::string id) override { id_ = std::move(id); }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void SetVisible(bool visible) override { visible_ = visible; }

 private:
  std::string id_;
  bool enabled_ = true;
  bool visible_ = true;
};

}  // namespace velqor::trellix
