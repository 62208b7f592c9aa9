#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/geometry.h"
#include "engine/input.h"

namespace velqor::ui::widgets {

// The second click of a double click may land on a control that has just taken the place of the one that the first
// click used: Update takes Rollback's place once the patch is rolled back, and the list is bared where the button of a
// dialog stood. It was meant for the one that went, so it does nothing. The window has one guard, which sees every
// press wherever it lands, and every control that takes a press names it, whether or not it acts: otherwise the next
// press would not count as a second click.
class ClickGuard {
 public:
  // Every press of the window, before any control sees it; the time of a double click is the user's.
  void Press(const engine::Input& input);
  void Press(const engine::Input& input, std::chrono::milliseconds doubleClick);

  // Whether the control `what`, at `place`, may act on the latest press. `what` names the control together with what
  // it acts on, so that one remade for another row or action is another.
  bool Allows(std::string_view what, engine::Rect place);

  // The same for a control that only selects, such as a row of a list. Nothing takes its place by its doing, so a click
  // on it begins no double click: a player who clicks again and again on a row until its button comes gets the button.
  bool AllowsSelecting(std::string_view what);

  // A key that closes or answers what stood at `place`, such as a dialog or the open rows of a drop-down, counts as a
  // press on it there, timed by the key: a click in that place within the double-click time was meant for it too.
  void Answered(const engine::Input& input, std::string_view what, engine::Rect place);

 private:
  struct Click {
    std::optional<window::InputTime> Time;
    std::string What;  // the control that the click was for; empty while none has acted on it
    engine::Rect Place;
  };

  void refuse();

  std::optional<Click> latest_;
  std::optional<Click> first_;  // while the latest click is the second of a double click whose first was for a control
};

}  // namespace velqor::ui::widgets
