#pragma once

#include "engine/geometry.h"

namespace velqor::ui {

inline constexpr engine::Size StartSize{1180, 760};

// A smaller window shows a picture of this size, scaled down.
inline constexpr engine::Size SmallestSize{1024, 760};

// Where the chrome lies in a window of one logical size.
struct FrameLayout {
  explicit FrameLayout(engine::Size window);

  engine::Rect Nav(int index) const;

  engine::Rect Sidebar;
  engine::Rect LauncherUpdate;
  engine::Rect Support;

  engine::Rect Header;
  engine::Rect Cover;
  engine::Rect ProfileArea;
  engine::Rect Check;
  engine::Rect Launch;

  engine::Rect Content;

  engine::Rect Footer;
  engine::Rect Cancel;
};

}  // namespace velqor::ui
