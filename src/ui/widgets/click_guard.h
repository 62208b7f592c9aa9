#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/geometry.h"
#include "engine/input.h"

namespace velqor::ui::widgets {

// The second click of a double click may land on a control that has just taken the place of the one that the first
// click used, as Update takes Rollback's place once the patch is rolled back. It was meant for the one that went, so it
// does nothing. A control that changes the game asks here before it acts.
class ClickGuard {
 public:
  using Clock = std::chrono::steady_clock;

  // Give it every input of the screen, before its controls: each press begins a click.
  void Update(const engine::Input& input);

  // The same at a given time, and with the time of a double click.
  void Update(const engine::Input& input, Clock::time_point now, Clock::duration doubleClick);

  // Whether the control `what`, at `place`, may act on the latest click. `what` names the control together with what
  // it acts on, so that one remade for another row or action is another.
  bool Allows(std::string_view what, engine::Rect place);

 private:
  struct Click {
    Clock::time_point Time;
    std::string What;  // the control that the click was for; empty while none has acted on it
    engine::Rect Place;
  };

  std::optional<Click> latest_;
  std::optional<Click> first_;  // while the latest click is the second of a double click whose first was for a control
};

}  // namespace velqor::ui::widgets
