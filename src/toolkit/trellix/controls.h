#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "toolkit/trellix/container.h"
#include "toolkit/trellix/ui_element.h"

// The four concrete interface elements. They hold state and a rectangle; painting them is up to a widget kit.
namespace velqor::trellix {

class Shape : public Placeable<Shape, BaseUIElement> {
 public:
  // An unknown kind becomes a rectangle.
  explicit Shape(ShapeType type);

  ShapeType GetShapeType() const { return static_cast<const ShapeElement&>(*inner_).GetShapeType(); }

  void Accept(ElementVisitor& visitor) override { visitor.VisitShape(*this); }
  void AcceptChildren(ChildrenVisitor&) override {}
};

enum class TextAlign { Left, Center, Right };

// A text. An auto size is that of the text, as the context's measurer gives it.
class Label : public Placeable<Label, BaseUIElement> {
 public:
  explicit Label(std::string text);

  Label& WithText(std::string text) { return store(text_, std::move(text)); }
  Label& WithAlignment(TextAlign align) { return store(align_, align); }
  Label& WithDrawBackground(bool draw) { return store(drawBackground_, draw); }
  const std::string& GetText() const { return text_; }
  TextAlign GetAlignment() const { return align_; }
  bool GetDrawBackground() const { return drawBackground_; }

  Result Calculate(const Context& context) override { return GetBase()->Place(context, Measure(context)); }
  Dimensions Measure(const Context& context) override;
  void SetResult(const Result& result) override { inner_->SetResult(result); }

  void Accept(ElementVisitor& visitor) override { visitor.VisitLabel(*this); }
  void AcceptChildren(ChildrenVisitor&) override {}

 private:
  std::string text_;
  TextAlign align_ = TextAlign::Left;
  bool drawBackground_ = true;
  std::string measuredText_;
  Dimensions measured_;
};

enum class ButtonState { Normal, Hovered, Pressed };

// A shape with a label over it that covers the whole button.
class Button : public Placeable<Button, BaseUIElement> {
 public:
  explicit Button(std::string text);

  Button& WithText(std::string text);
  Button& WithOnClick(std::function<void()> onClick) { return store(onClick_, std::move(onClick)); }
  const std::string& GetText() const { return label_.GetText(); }
  ButtonState GetState() const { return state_; }
  void SetState(ButtonState state) { state_ = state; }
  Label& GetLabel() { return label_; }
  Shape& GetShape() { return shape_; }
  Container& GetContainer() { return static_cast<Container&>(*inner_); }

  // Runs the action of an enabled button, visible or not. The action may destroy the button.
  void HandleClick();

  void Accept(ElementVisitor& visitor) override { visitor.VisitButton(*this); }
  void AcceptChildren(ChildrenVisitor&) override {}

 private:
  Shape shape_{ShapeType::Rectangle};
  Label label_;
  std::function<void()> onClick_;
  ButtonState state_ = ButtonState::Normal;
};

// A flex container of interface elements; a row until GetContainer is told otherwise.
class Panel : public Placeable<Panel, BaseUIElement> {
 public:
  Panel();

  Panel& WithPadding(std::string_view x, std::string_view y);
  Panel& WithPaddingAll(std::string_view padding) { return WithPadding(padding, padding); }
  Container& GetContainer() { return static_cast<Container&>(*inner_); }

  // As for a Container.
  Panel& Add(std::shared_ptr<UIElement> child);
  Panel& Remove(const UIElement& child);
  std::span<const std::shared_ptr<UIElement>> GetChildren() const { return children_; }
  size_t GetChildCount() const { return children_.size(); }

  void Accept(ElementVisitor& visitor) override { visitor.VisitPanel(*this); }
  void AcceptChildren(ChildrenVisitor& visitor) override { visitor.VisitPanelChildren(*this); }

 private:
  std::vector<std::shared_ptr<UIElement>> children_;
};

}  // namespace velqor::trellix
