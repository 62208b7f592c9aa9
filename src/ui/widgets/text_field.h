#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ui/theme/theme.h"
#include "ui/widgets/click_guard.h"
#include "ui/widgets/input.h"

namespace velqor::ui::widgets {

// One line of text with a caret, without selection or clipboard. A press inside focuses it, and one outside blurs it.
struct TextField {
  engine::Rect Rect{};
  std::string Text{};
  std::string Placeholder{};  // shown while the field is empty and not focused
  bool Focused = false;
  std::function<void(const std::string& text)> OnChange{};  // once for each character typed or deleted

  // Typing stops here; the setters take any length.
  static constexpr size_t MaxCharacters = 4096;

  struct Outcome {
    bool Changed = false;
    bool Submitted = false;  // by Enter
  };

  // Both put the caret at the end. The silent one does not call OnChange, and does nothing for the same text.
  void SetText(std::string_view text);
  void SetTextSilent(std::string_view text);
  std::string Trimmed() const;

  void Focus() { Focused = true; }
  void Blur();

  bool Hovered(const Input& input) const { return input.InRect(Rect); }
  // A press inside goes to the guard as the control `what`; one that the guard refuses neither focuses nor blurs it.
  Outcome Update(const Input& input, const theme::Theme& theme, ClickGuard& guard, std::string_view what);

  void Draw(engine::Canvas canvas, const theme::Theme& theme) const;

  class State {
    friend TextField;
    size_t caret = 0;  // in bytes
    int scroll = 0;
  } state_{};
};

}  // namespace velqor::ui::widgets
