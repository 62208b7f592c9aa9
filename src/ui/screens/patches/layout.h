#pragma once

#include <array>

#include "app/patch_view.h"
#include "engine/geometry.h"
#include "ui/screens/scrolling.h"

// Where everything on the patches screen stands. What is not shown has an empty rectangle.
namespace velqor::ui::screens {

inline constexpr int PatchRowHeight = 68;

struct PatchPanes {
  explicit PatchPanes(engine::Rect content);

  engine::Rect List;
  engine::Rect Detail;  // only when the list keeps enough room beside it
};

struct ListLayout {
  explicit ListLayout(engine::Rect pane = {});

  engine::Rect Pane;
  engine::Rect Header;
  std::array<engine::Rect, 4> Tabs;  // in the order of PatchFilter
  engine::Rect FilterBox;
  engine::Rect Body;
  engine::Rect ScrollTrack;

  // The whole width of the body, at the height of a row.
  engine::Rect Slot(int index, int scroll) const;
};

struct RowLayout {
  RowLayout(const app::PatchView& row, engine::Rect slot);

  engine::Rect Rect;
  engine::Rect Toggle;
  engine::Rect LoaderBox;  // in place of the toggle
  engine::Rect Texts;      // the name, the file and the id
  engine::Rect Side;       // the version, the status and the action
  engine::Rect Action;
  bool ShowStatus = false;
};

// Which buttons there are depends on the row that is shown, if any.
struct DetailLayout {
  explicit DetailLayout(engine::Rect pane = {}, const app::PatchView* row = nullptr);

  engine::Rect Pane;
  engine::Rect Header;
  engine::Rect Body;
  engine::Rect ScrollTrack;
  engine::Rect INIButton;
  engine::Rect ReadmeButton;
  engine::Rect ChangelogButton;
  engine::Rect ActionButton;
  engine::Rect RollbackButton;

  int TextWidth() const;

 private:
  void placeButtons(const app::PatchView& row, engine::Rect inner);
};

}  // namespace velqor::ui::screens
