/*
 * Lends widgets their bounds, their events and a way to ask for work. The request methods only
 * raise flags shared with the manager, so nothing is laid out or drawn inside the call.
 */
#include "toolkit/widgora/element.h"

#include "toolkit/widgora/ui_manager.h"

namespace velqor::widgora {

using trellix::Saturate;

BaseElement::BaseElement()
    : Wrapping(std::make_shared<trellix::BaseUIElement>(std::make_shared<trellix::BaseElement>())) {}

void BaseElement::SetBounds(engine::Rect rect) {
  // Edges are stored as a size. The difference is taken in 64 bits because Right - Left can
  // overflow an int when the two lie far apart with opposite signs.
  GetLayoutElement().SetResult(
      {rect.Left, rect.Top, Saturate(int64_t{rect.Right} - rect.Left), Saturate(int64_t{rect.Bottom} - rect.Top)});
}

void BaseElement::SetUIManager(UIManager& manager) { requests_ = manager.SharedRequests(); }

void BaseElement::requestLayout() {
  if (requests_) requests_->Layout = true;
}

void BaseElement::requestRedraw() {
  if (requests_) requests_->Redraw = true;
}

MouseEvent NewMouseEvent(MouseEventType type, const engine::Input& input, const trellix::Result& box) {
  return {.Type = type,
          .X = input.MouseX,
          .Y = input.MouseY,
          .LocalX = Saturate(int64_t{input.MouseX} - box.X),
          .LocalY = Saturate(int64_t{input.MouseY} - box.Y),
          .WheelX = input.WheelX,
          .WheelY = input.WheelY};
}

}  // namespace velqor::widgora
