/*
 * Supplies the shared half of layout: an element's size is resolved against its parent, then its
 * position is worked out from that size. Validate collects the errors of all six settings instead
 * of stopping at the first.
 */
#include "toolkit/trellix/element.h"

namespace velqor::trellix {

Dimensions Element::Measure(const Context& context) {
  const Result result = Calculate(context);
  return {result.Width, result.Height};
}

Dimensions BaseElement::MeasureAround(const Context& context, Dimensions content) const {
  // The content's length is passed as the fallback for an auto size; a plain element passes zeros.
  return {size_.X.Calculate(context.ParentWidth, content.Width),
          size_.Y.Calculate(context.ParentHeight, content.Height)};
}

Result BaseElement::Place(const Context& context, Dimensions size) {
  const auto start = [&](Axis axis) {
    // The size must be known by now, because the anchor relates the position to the element's own
    // extent.
    return position_[axis].CalculateWithAnchor(context.Start(axis), context.Length(axis), size[axis], anchor_[axis]);
  };
  return result_ = {start(Axis::Horizontal), start(Axis::Vertical), size.Width, size.Height};
}

Status BaseElement::Validate() const {
  Findings findings;
  findings.Add("width", size_.X.Validate());
  findings.Add("height", size_.Y.Validate());
  findings.Add("x position", position_.X.Validate());
  findings.Add("y position", position_.Y.Validate());
  findings.Add("x anchor", anchor_.X.Validate());
  findings.Add("y anchor", anchor_.Y.Validate());
  return findings.Joined();
}

void Findings::Add(std::string_view part, const Status& status) {
  if (!status) errors_.push_back(status.error().Wrapped(part));
}

Status Findings::Joined() const {
  // Without errors the status is a success, and Join is not called.
  if (errors_.empty()) return {};
  return Join(errors_);
}

}  // namespace velqor::trellix
