#pragma once

#include <chrono>
#include <span>
#include <string>

#include "ui/core/messages.h"
#include "ui/core/painter.h"
#include "ui/shell/fit_paths.h"
#include "ui/shell/shell_context.h"
#include "ui/widgets/button.h"

namespace velqor::ui {

// The strip at the bottom: the message line and the state of the catalog, or the progress of the running task.
class StatusBar {
 public:
  explicit StatusBar(ShellContext& context);

  void Update(const engine::Input& input);
  void Draw(engine::Canvas canvas) const;

 private:
  // All empty while a task runs.
  struct Layout {
    engine::Rect Message{};
    core::ColoredText MessageLine{};  // translated, on one line, with the paths in it shortened to fit
    engine::Rect DetailsButton{};     // empty unless the message is an error, or does not fit
    engine::Rect Status{};
    std::string StatusText{};
    engine::Color StatusColor{};
  };

  Layout layOut();
  bool fits(std::span<const TranslatedLine> parts, int width) const;
  void offerDetails(const engine::Input& input, engine::Rect place, core::Alert details);

  void drawTask(engine::Canvas canvas) const;
  void drawMessage(engine::Canvas canvas) const;
  void drawDetailsButton(engine::Canvas canvas) const;
  void drawCentered(engine::Canvas canvas, std::string_view text, int x, int size, engine::Color color) const;

  ShellContext& context_;
  Layout layout_;
  FittedText message_;
  bool detailsButtonHovered_ = false;
  widgets::Button cancel_;
};

// "just now", or in whole minutes, hours or days, as in "5m ago".
std::string HumanAge(const core::Context& context, std::chrono::seconds age);

}  // namespace velqor::ui
