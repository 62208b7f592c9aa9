/*
 * Turns input into clicks and draws the button as its last update left it. Both public forms of
 * Update end in the private one, which notes a changed look, follows the press through `armed` and
 * asks the guard, if there is one, last. Drawing takes hover and press from `state_`, so update
 * before drawing.
 */
#include "ui/widgets/button.h"

#include <tuple>

#include "toolkit/trellix/controls.h"
#include "toolkit/widgora/button.h"
#include "ui/widgets/drawing.h"

namespace velqor::ui::widgets {
namespace {

constexpr int CaptionSize = 16;
constexpr engine::Color DisabledVeil{0, 0, 0, 110};

struct Colors {
  engine::Color Background, Hover, Pressed, Border, Caption;
};

Colors colorsOf(ButtonStyle style) {
  switch (style) {
    case ButtonPrimary: return {ColorAccent, ColorAccentHover, ColorAccentPressed, ColorAccentPressed, ColorInk};
    case ButtonDanger: return {ColorDangerDim, ColorDanger, ColorDanger, ColorDanger, ColorText};
    case ButtonQuiet: return {ColorPanel, ColorSurfaceHover, ColorSurface, ColorPanel, ColorTextSecondary};
    default: return {ColorSurface, ColorSurfaceHover, ColorBorder, ColorBorder, ColorText};
  }
}

void drawBackground(engine::Canvas canvas, engine::Rect rect, const Colors& colors, trellix::ButtonState state) {
  // Being shared, it still holds the last button's settings, so each call must set all of them
  // before drawing.
  static widgora::Button painter;  // one for all, which leaves a Button a plain value
  painter.WithBackgroundColor(colors.Background).WithHoverColor(colors.Hover).WithPressedColor(colors.Pressed);
  painter.WithBorder(colors.Border, 1).SetBounds(rect);
  painter.SetState(state);
  painter.Draw(canvas);
}

}  // namespace

Button::Outcome Button::Update(const Input& input) { return update(input, nullptr, {}); }

Button::Outcome Button::Update(const Input& input, ClickGuard& guard, std::string_view what) {
  return update(input, &guard, what);
}

Button::Outcome Button::update(const Input& input, ClickGuard* guard, std::string_view what) {
  if (!Visible) return {};
  const bool hover = Hovered(input);
  const bool enabled = !Disabled;
  const auto look = std::tie(hover, enabled, Style, Icon, Text);
  // A tuple of references: assigning to it writes into `state_`, so the comparison has to come
  // first.
  auto lastLook = std::tie(state_.hover, state_.enabled, state_.style, state_.icon, state_.text);
  const bool changed = lastLook != look;
  lastLook = look;

  // This is for the look only: a press begun elsewhere and dragged in shows as pressed, but does
  // not arm the button.
  state_.pressed = hover && input.MouseDown;
  if (hover && input.MouseJustDown) state_.armed = true;
  // Between arming and disarming, so that a press and release within one update still click, while
  // a release outside only disarms.
  const bool clicked = state_.armed && hover && input.MouseJustUp;
  if (Disabled || input.MouseJustUp) state_.armed = false;

  // The guard is asked only about a real click, since it records each one that it allows.
  if (!clicked || (guard && !guard->Allows(what, Rect))) return {.Changed = changed};
  // Called through a copy, so that the callback may replace OnClick while it runs. No member is
  // touched afterwards.
  if (const auto onClick = OnClick) onClick();
  return {.Clicked = true, .Changed = true};
}

void Button::Draw(engine::Canvas canvas, const theme::Theme& theme) const {
  using enum trellix::ButtonState;
  if (!Visible || Rect.Empty()) return;
  const Colors colors = colorsOf(Style);
  drawBackground(canvas, Rect, colors, state_.pressed ? Pressed : state_.hover ? Hovered : Normal);
  if (Icon == IconNone) {
    theme.DrawLabel(canvas, Text, Rect, CaptionSize, colors.Caption);
  } else {
    DrawIcon(canvas, Rect, Icon, colors.Caption);
  }
  if (Disabled) canvas.FillRect(Rect, DisabledVeil);
}

void Button::DrawTooltip(engine::Canvas canvas, const theme::Theme& theme) const {
  if (Visible && !Disabled && Icon != IconNone && !Text.empty() && state_.hover) {
    // Qualified, because the member of the same name hides the free function.
    widgets::DrawTooltip(canvas, theme, Text, Rect);
  }
}

}  // namespace velqor::ui::widgets
