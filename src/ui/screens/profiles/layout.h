#pragma once

#include <array>
#include <cstddef>

#include "engine/geometry.h"

namespace velqor::ui::screens {

// In a content area without any room, everything is empty.
struct ProfilesLayout {
  explicit ProfilesLayout(engine::Rect content);

  // The list does not scroll, so a row may reach beyond its panel.
  engine::Rect Row(size_t index) const;

  engine::Rect ListPanel;
  engine::Rect NewButton;

  engine::Rect FormPanel;
  engine::Rect Game;
  engine::Rect NameField;
  engine::Rect FolderField;
  engine::Rect FolderButton;
  engine::Rect CoverField;
  engine::Rect CoverButton;
  engine::Rect IconButton;
  engine::Rect OpenButton;
  engine::Rect Preview;
  std::array<engine::Rect, 3> BuiltinButtons;
  engine::Rect DeleteButton;
  engine::Rect SaveButton;

 private:
  void placeControls(int fieldWidth);
  void placePreview(int size);
};

}  // namespace velqor::ui::screens
