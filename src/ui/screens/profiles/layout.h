#pragma once

#include <array>
#include <cstddef>

#include "engine/geometry.h"

namespace velqor::ui::screens {

// From the top of one row of the list to the top of the next.
inline constexpr int ProfileRowPitch = 74;

// In a content area without any room, everything is empty.
struct ProfilesLayout {
  explicit ProfilesLayout(engine::Rect content);

  // Where a row stands while the list is scrolled down by `scroll` pixels: perhaps outside the list, which clips it.
  engine::Rect Row(size_t index, int scroll = 0) const;

  engine::Rect ListPanel;
  engine::Rect NewButton;
  engine::Rect List;  // what scrolls
  engine::Rect ScrollTrack;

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
