#include "toolkit/widgora/button.h"

#include "toolkit/widgora/paint.h"

namespace velqor::widgora {

ButtonRenderer& ButtonRenderer::WithBorder(engine::Color color, double width) {
  borderWidth_ = width;
  return set(borderColor_, color);
}

void ButtonRenderer::DrawOffset(engine::Canvas canvas, engine::Point offset) const {
  if (!button_.IsVisible()) return;
  const engine::Rect rect = ToRect(button_.GetResult(), offset);
  canvas.FillRect(rect, fillColor());
  DrawBorderRect(canvas, rect, borderColor_, borderWidth_);

  const std::string& caption = button_.GetText();
  if (caption.empty()) return;
  const auto [width, height] = MeasureText(caption);
  DrawTextSprite(canvas, caption, textColor_, {rect.Center().X - width / 2, rect.Top + (rect.Height() - height) / 2});
}

ButtonRenderer& ButtonRenderer::set(engine::Color& field, engine::Color color) {
  field = color;
  return *this;
}

engine::Color ButtonRenderer::fillColor() const {
  switch (button_.GetState()) {
    case trellix::ButtonState::Hovered: return hoverBgColor_;
    case trellix::ButtonState::Pressed: return pressedBgColor_;
    default: return bgColor_;
  }
}

Button::Button(std::string text)
    : Placeable(std::make_shared<trellix::Button>(std::move(text))),
      renderer_(static_cast<trellix::Button&>(*inner_)) {}

Button& Button::WithText(std::string text) {
  GetButton().WithText(std::move(text));
  requestLayout();
  return *this;
}

}  // namespace velqor::widgora
