#pragma once

#include <functional>
#include <memory>

#include "toolkit/widgora/toggle.h"
#include "ui/widgets/click_guard.h"
#include "ui/widgets/input.h"

namespace velqor::ui::widgets {

// An on/off switch. One that is only shown needs no owner and no update:
//
//   Toggle{.Rect = row.Switch, .On = patch.Enabled}.Draw(canvas);
struct Toggle {
  engine::Rect Rect{};
  bool On = false;
  bool Disabled = false;
  std::function<void(bool on)> OnChange{};

  bool Hovered(const Input& input) const { return !Disabled && input.InRect(Rect); }

  // Tells whether it flipped, which takes a press and a release inside, and the guard's leave for the control `what`.
  bool Update(const Input& input, ClickGuard& guard, std::string_view what);

  void Draw(engine::Canvas canvas) const;

  class State {
    friend Toggle;
    std::unique_ptr<widgora::Toggle> kit;
  } state_{};
};

}  // namespace velqor::ui::widgets
