#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/image.h"
#include "ui/shell/shell_context.h"
#include "ui/widgets/scrollbar.h"
#include "ui/widgets/selectable_list.h"

namespace velqor::ui {

// The list that drops from the header to switch the active profile. It shows the profiles as they were when it opened.
class ProfilePicker {
 public:
  explicit ProfilePicker(ShellContext& context);
  ProfilePicker(const ProfilePicker&) = delete;
  ProfilePicker& operator=(const ProfilePicker&) = delete;

  // Tells whether it stays open.
  bool Update(const engine::Input& input);

  void Draw(engine::Canvas canvas) const;

  // Where its rows hang.
  engine::Rect Place() const { return box(); }

 private:
  struct Row {
    config::GameProfile Profile;
    bool Active = false;
    std::optional<engine::Image> Avatar{};  // loaded when the row is first drawn
  };

  engine::Rect box() const;
  widgets::Scrollbar scrollbar() const;

  bool dragScrollbar(const engine::Input& input);
  int pickedRow(const engine::Input& input) const;

  void drawRow(engine::Canvas canvas, Row& row, engine::Rect rect) const;
  void drawTexts(engine::Canvas canvas, const Row& row, engine::Rect rect) const;

  ShellContext& context_;
  std::vector<Row> rows_;
  widgets::SelectableList list_;
  widgets::ScrollbarDrag drag_;
};

}  // namespace velqor::ui
