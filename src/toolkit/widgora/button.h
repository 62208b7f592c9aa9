#pragma once

#include <functional>
#include <string>

#include "toolkit/trellix/controls.h"
#include "toolkit/widgora/element.h"
#include "toolkit/widgora/text.h"

namespace velqor::widgora {

// Paints a button of the layout engine: a fill in the colour of its state, a border and its caption.
class ButtonRenderer {
 public:
  // The button must outlive the renderer.
  explicit ButtonRenderer(trellix::Button& button) : button_(button) {}

  trellix::Button& Button() const { return button_; }

  ButtonRenderer& WithBackgroundColor(engine::Color color) { return set(bgColor_, color); }
  ButtonRenderer& WithHoverColor(engine::Color color) { return set(hoverBgColor_, color); }
  ButtonRenderer& WithPressedColor(engine::Color color) { return set(pressedBgColor_, color); }
  ButtonRenderer& WithTextColor(engine::Color color) { return set(textColor_, color); }
  ButtonRenderer& WithBorder(engine::Color color, double width);

  void Draw(engine::Canvas canvas) const { DrawOffset(canvas, {}); }
  void DrawOffset(engine::Canvas canvas, engine::Point offset) const;

 private:
  ButtonRenderer& set(engine::Color& field, engine::Color color);
  engine::Color fillColor() const;

  trellix::Button& button_;
  engine::Color bgColor_{70, 130, 180};
  engine::Color hoverBgColor_{100, 160, 210};
  engine::Color pressedBgColor_{50, 110, 160};
  engine::Color textColor_ = DefaultTextColor;
  engine::Color borderColor_{50, 50, 50};
  double borderWidth_ = 1;
};

// It takes no events: whoever runs it sets its state and clicks it.
class Button : public trellix::Placeable<Button, BaseElement> {
 public:
  explicit Button(std::string text = {});

  trellix::Button& GetButton() const { return renderer_.Button(); }

  Button& WithText(std::string text);
  Button& WithOnClick(std::function<void()> onClick) { return chained(GetButton().WithOnClick(std::move(onClick))); }
  Button& WithBackgroundColor(engine::Color color) { return chained(renderer_.WithBackgroundColor(color)); }
  Button& WithHoverColor(engine::Color color) { return chained(renderer_.WithHoverColor(color)); }
  Button& WithPressedColor(engine::Color color) { return chained(renderer_.WithPressedColor(color)); }
  Button& WithTextColor(engine::Color color) { return chained(renderer_.WithTextColor(color)); }
  Button& WithBorder(engine::Color color, double width) { return chained(renderer_.WithBorder(color, width)); }

  const std::string& GetText() const { return GetButton().GetText(); }
  trellix::ButtonState GetState() const { return GetButton().GetState(); }
  void SetState(trellix::ButtonState state) { GetButton().SetState(state); }
  void HandleClick() { GetButton().HandleClick(); }

  void DrawOffset(engine::Canvas canvas, engine::Point offset) override { renderer_.DrawOffset(canvas, offset); }

 private:
  // Continues a chain with this button after a builder of one of its parts.
  template <class Part>
  Button& chained(const Part&) {
    return *this;
  }

  ButtonRenderer renderer_;
};

}  // namespace velqor::widgora
