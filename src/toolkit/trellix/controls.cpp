/*
 * Builds each control around a layout element, which holds its size and position: a Shape has a
 * ShapeElement, a Label a BaseElement, a Button and a Panel a Container. A Panel also lists its
 * children itself, as interface elements, and Add and Remove must keep both lists in step.
 */
#include "toolkit/trellix/controls.h"

namespace velqor::trellix {
namespace {

ShapeType knownShape(ShapeType type) {
  return type == ShapeType::Circle || type == ShapeType::RoundedRectangle ? type : ShapeType::Rectangle;
}

}  // namespace

Shape::Shape(ShapeType type) : Placeable(std::make_shared<ShapeElement>(knownShape(type))) {}

Label::Label(std::string text) : Placeable(std::make_shared<BaseElement>()), text_(std::move(text)) {}

Dimensions Label::Measure(const Context& context) {
  if (!context.TextMeasurer) return GetBase()->MeasureAround(context, {});
  // Layout may measure a label several times in a pass, so the measurer is asked again only after
  // the text changes.
  if (measuredText_ != text_) {
    measuredText_ = text_;
    measured_ = context.TextMeasurer->MeasureText(text_);
  }
  return GetBase()->MeasureAround(context, measured_);
}

Button::Button(std::string text) : Placeable(std::make_shared<Container>()), label_(std::move(text)) {
  label_.WithSize("100%", "100%").WithPosition("center", "center").WithDrawBackground(false);
  GetContainer().WithLayoutMode(LayoutMode::Overlay).Add(shape_.GetLayoutElement()).Add(label_.GetLayoutElement());
}

Button& Button::WithText(std::string text) {
  label_.WithText(std::move(text));
  return *this;
}

void Button::HandleClick() {
  // The call runs on a copy, which outlives onClick_ if the action destroys the button.
  if (const auto onClick = onClick_; onClick && IsEnabled()) onClick();
}

Panel::Panel() : Placeable(std::make_shared<Container>()) {}

Panel& Panel::WithPadding(std::string_view x, std::string_view y) {
  GetContainer().WithPadding(x, y);
  return *this;
}

Panel& Panel::Add(std::shared_ptr<UIElement> child) {
  // The container must get its pointer first, since the next line moves child away.
  GetContainer().Add(child);
  children_.push_back(std::move(child));
  return *this;
}

Panel& Panel::Remove(const UIElement& child) {
  GetContainer().Remove(child);
  RemoveFirst(children_, child);
  return *this;
}

}  // namespace velqor::trellix
