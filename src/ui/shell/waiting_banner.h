#pragma once

#include <string>
#include <string_view>
#include <vector>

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
  void placeToDo(std::string_view toDo);  // in English

  ShellContext& context_;
  std::string headline_;
  std::vector<std::string> toDo_;  // the last line of the reason, wrapped: its cause is left to the details
  struct {
    std::string Text;  // in English
    std::string Language;
    int Width = 0;
  } wrapped_;  // what toDo_ was translated and wrapped from
  widgets::Button details_;
  widgets::Button retry_;
};

// What the banner says of the change that is shown first: of the active game folder, where one waits there.
std::string WaitingHeadline(const core::Context& context, const app::WaitingChange& change);

}  // namespace velqor::ui
