#pragma once

#include <functional>
#include <string>

#include "toolkit/widgora/element.h"

namespace velqor::widgora {

enum class ToggleStyle {
  ToggleSwitch,     // a pill with a sliding knob
  ToggleIndicator,  // a disc with a dot
};
using enum ToggleStyle;

// Flips on Space, and on a release inside it that follows a press inside it. 44 by 22 pixels at first.
class Toggle : public trellix::Placeable<Toggle, BaseElement>,
               public MouseHandler,
               public KeyHandler,
               public Focusable,
               public TooltipProvider {
 public:
  Toggle() { WithSize("44", "22"); }

  Toggle& WithOn(bool on) { return store(on_, on); }
  Toggle& WithStyle(ToggleStyle style) { return store(style_, style); }
  Toggle& WithTooltip(std::string text) { return store(tooltipText_, std::move(text)); }

  // Only the user's flips are reported.
  Toggle& WithOnChange(std::function<void(bool on)> onChange) { return store(onChange_, std::move(onChange)); }

  bool On() const { return on_; }
  void SetOn(bool on) { show(on_, on); }

  bool HandleMouseEvent(const MouseEvent& event) override;
  bool HandleKeyEvent(const KeyEvent& event) override;
  bool IsFocused() const override { return focused_; }
  void SetFocused(bool focused) override { show(focused_, focused); }
  std::string TooltipText() const override { return tooltipText_; }

  void DrawOffset(engine::Canvas canvas, engine::Point offset) override;

 private:
  void flip();
  engine::Color trackColor() const;
  engine::Color knobColor() const;
  void drawSwitch(engine::Canvas canvas, engine::Rect rect) const;
  void drawIndicator(engine::Canvas canvas, engine::Rect rect) const;

  bool on_ = false;
  bool hover_ = false;
  bool armed_ = false;
  bool focused_ = false;
  ToggleStyle style_ = ToggleSwitch;
  std::function<void(bool)> onChange_;
  std::string tooltipText_;
};

}  // namespace velqor::widgora
