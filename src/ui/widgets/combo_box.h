#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/theme/theme.h"
#include "ui/widgets/click_guard.h"
#include "ui/widgets/input.h"

namespace velqor::ui::widgets {

struct ComboOption {
  std::string Value;
  std::string Label;
};

// A drop-down. Its open rows hang below the box, so draw it after whatever they should cover.
struct ComboBox {
  engine::Rect Rect{};  // the closed box
  std::vector<ComboOption> Options{};
  std::string Value{};  // shown as it is when no option has it
  bool Open = false;
  std::function<void(const std::string& value)> OnChange{};

  void SetBounds(engine::Rect rect) { Rect = rect; }

  // Over the box or over one of its open rows.
  bool Hovered(const Input& input) const;

  // The box, and its rows while it is open.
  engine::Rect Extent() const;

  // Whether the input's press goes to it.
  bool TakesPress(const Input& input) const {
    return input.MouseJustDown && !Rect.Empty() && (Open || input.InRect(Rect));
  }

  // Tells whether it opened or closed; a change of the hovered row does not count. A press anywhere closes it. Each
  // press that it takes, and Escape that closes it, go to the guard as the control `what`, where its rows stood: its
  // options hang over other controls, which a double click on one must leave alone.
  bool Update(const Input& input, ClickGuard& guard, std::string_view what);

  void Draw(engine::Canvas canvas, const theme::Theme& theme) const;

  class State {
    friend ComboBox;
    std::optional<size_t> hovered;
  } state_{};
};

}  // namespace velqor::ui::widgets
