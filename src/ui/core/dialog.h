#pragma once

#include <memory>

#include "engine/canvas.h"
#include "engine/input.h"
#include "ui/core/context.h"

namespace velqor::ui::core {

// What covers the window and takes all its input; Context::ShowDialog opens one, and there is at most one.
//
// It is updated before each drawing, and stays alive until its update returns, even when it closes or replaces itself.
// To come back after an alert or a question, a dialog hands shared_from_this() to the callback that shows it again.
class Dialog : public std::enable_shared_from_this<Dialog> {
 public:
  virtual ~Dialog() = default;

  // Escape is the dialog's own business.
  virtual void Update(Context& context, const engine::Input& input) = 0;
  virtual void Draw(engine::Canvas canvas, const Context& context) = 0;

  // Its panel. A key that closes or answers the dialog counts as a press there, which the shell tells the guard.
  virtual engine::Rect Place(const Context& context) const = 0;
};

// Dims the window, and paints an empty panel with its shadow.
void DrawDialogFrame(engine::Canvas canvas, engine::Rect panel);

// Cuts the title short where it would leave the rectangle.
void DrawDialogTitle(engine::Canvas canvas, const theme::Theme& theme, std::string_view title, engine::Rect rect);

}  // namespace velqor::ui::core
