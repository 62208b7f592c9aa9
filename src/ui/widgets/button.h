#pragma once

#include <functional>
#include <string>

#include "ui/theme/theme.h"
#include "ui/widgets/click_guard.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/input.h"

namespace velqor::ui::widgets {

enum class ButtonStyle { ButtonPrimary, ButtonSecondary, ButtonDanger, ButtonQuiet };
using enum ButtonStyle;

// A press inside arms it, and the release inside clicks it.
//
//   Button save_{.Text = "Save", .Style = ButtonPrimary, .OnClick = [this] { save(); }};
struct Button {
  std::string Text{};  // the caption; with an icon, the tooltip
  ButtonStyle Style = ButtonPrimary;
  widgets::Icon Icon = IconNone;
  std::function<void()> OnClick{};
  bool Visible = true;
  bool Disabled = false;
  engine::Rect Rect{};

  struct Outcome {
    bool Clicked = false;
    bool Changed = false;  // also when the owner changed the look since the last update
  };

  void SetText(std::string_view text) { Text = text; }
  void SetBounds(engine::Rect rect) { Rect = rect; }

  bool Hovered(const Input& input) const { return Visible && !Disabled && input.InRect(Rect); }
  Outcome Update(const Input& input);
  // A click acts only when the window's guard allows it, for the control `what`.
  Outcome Update(const Input& input, ClickGuard& guard, std::string_view what);

  void Draw(engine::Canvas canvas, const theme::Theme& theme) const;

  // For a hovered icon button. Call it after everything else, so that the tooltip stays on top.
  void DrawTooltip(engine::Canvas canvas, const theme::Theme& theme) const;

  class State {
    friend Button;
    bool armed = false;
    bool pressed = false;

    // As at the last update.
    bool hover = false;
    bool enabled = false;
    ButtonStyle style = ButtonPrimary;
    widgets::Icon icon = IconNone;
    std::string text;
  } state_{};

 private:
  Outcome update(const Input& input, ClickGuard* guard, std::string_view what);
};

}  // namespace velqor::ui::widgets
