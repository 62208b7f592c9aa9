#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/shell/fit_paths.h"
#include "ui/shell/shell_context.h"
#include "ui/widgets/button.h"

namespace velqor::ui {

// The strip above the status bar that stays for as long as a change that was cut short waits to be put back, since
// until then the game folder is changed no further and the game does not start; or while no change can be made at all.
// It says what was cut short and what the player is to do; why, its Details. The message line below it is for news that
// the next piece of news replaces.
class WaitingBanner {
 public:
  explicit WaitingBanner(ShellContext& context);

  void Update(const engine::Input& input);
  void Draw(engine::Canvas canvas) const;

 private:
  void place(std::span<const TranslatedLine> headline, std::string_view toDo);  // what to do in English

  ShellContext& context_;
  FittedText headline_;
  FittedText toDo_;  // the last line of the reason: its cause is left to the details
  widgets::Button details_;
  widgets::Button retry_;
};

// What the banner says of the change that is shown first: of the active game folder, where one waits there.
std::string WaitingHeadline(const core::Context& context, const app::WaitingChange& change);

}  // namespace velqor::ui
