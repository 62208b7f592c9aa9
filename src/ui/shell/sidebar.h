#pragma once

#include <vector>

#include "engine/image.h"
#include "ui/shell/shell_context.h"
#include "ui/widgets/button.h"

namespace velqor::ui {

// The column at the left: the brand, the navigation, the support button and the version.
class Sidebar {
 public:
  explicit Sidebar(ShellContext& context);

  // Tells whether an entry of the navigation was clicked.
  bool Update(const engine::Input& input);

  void Draw(engine::Canvas canvas) const;

 private:
  void drawBrand(engine::Canvas canvas) const;
  void drawEntry(engine::Canvas canvas, const core::NavItem& item, engine::Rect rect) const;
  void drawVersion(engine::Canvas canvas) const;

  ShellContext& context_;
  std::vector<core::NavItem> nav_;
  engine::Image emblem_;
  widgets::Button support_;
};

}  // namespace velqor::ui
