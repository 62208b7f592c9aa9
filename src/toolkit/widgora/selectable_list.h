#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/widgora/element.h"
#include "toolkit/widgora/paint.h"
#include "toolkit/widgora/text.h"

namespace velqor::widgora {

inline constexpr int NoRow = -1;

// Paints one row. `row` is where it lies on the canvas, which is clipped to the list.
using SelectableListRowRenderer =
    std::function<void(engine::Canvas canvas, int index, engine::Rect row, bool selected, bool hovered)>;

// A scrolling list of rows of one height, with one selection. Only the rows in view cost anything. 200 by 150 pixels at
// first.
class SelectableList : public trellix::Placeable<SelectableList, BaseElement>,
                       public MouseHandler,
                       public KeyHandler,
                       public Focusable {
 public:
  explicit SelectableList(std::vector<std::string> labels = {});
  explicit SelectableList(int itemCount) : SelectableList() { SetItemCount(itemCount); }

  // A list that is given rows always has one of them selected afterwards.
  void SetLabels(std::vector<std::string> labels);
  void SetItemCount(int count);
  SelectableList& WithLabels(std::vector<std::string> labels);
  SelectableList& WithItemCount(int count);
  const std::vector<std::string>& Labels() const { return labels_; }
  int ItemCount() const { return itemCount_; }

  // A height below 1 is ignored.
  SelectableList& WithRowHeight(int height);
  int RowHeight() const { return rowHeight_; }
  int ContentHeight() const { return trellix::Saturate(rowTop(itemCount_)); }
  int MaxScroll() const;
  int ScrollOffset() const { return scrollY_; }
  void SetScrollOffset(int64_t offset);
  engine::Rect ViewportBounds() const;
  engine::Rect ContentBounds() const;

  // Both scroll the row into view and ignore an index that is no row. Only Select reports to the callback; only
  // SetSelectedIndex takes NoRow.
  void Select(int index);
  void SetSelectedIndex(int index);
  void SetSelected(int index) { SetSelectedIndex(index); }
  SelectableList& WithSelectedIndex(int index);
  SelectableList& WithSelected(int index) { return WithSelectedIndex(index); }
  SelectableList& WithOnSelect(std::function<void(int index)> onSelect) {
    return store(onSelect_, std::move(onSelect));
  }
  int SelectedIndex() const { return selected_; }
  int Selected() const { return selected_; }
  int HoveredIndex() const { return hovered_; }

  // The renderer takes the place of the labels.
  SelectableList& WithRowRenderer(SelectableListRowRenderer renderer);
  SelectableList& WithBackgroundColor(engine::Color color) { return store(look_.Background, color); }
  SelectableList& WithSelectedColor(engine::Color color) { return store(look_.Selected, color); }
  SelectableList& WithHoverColor(engine::Color color) { return store(look_.Hover, color); }
  SelectableList& WithTextColor(engine::Color color) { return store(look_.Text, color); }
  SelectableList& WithFocusColor(engine::Color color) { return store(look_.Focus, color); }

  trellix::Result Calculate(const trellix::Context& context) override;

  bool HandleMouseEvent(const MouseEvent& event) override;
  bool HandleKeyEvent(const KeyEvent& event) override;
  bool IsFocused() const override { return focused_; }
  void SetFocused(bool focused) override { show(focused_, focused); }

  void DrawOffset(engine::Canvas canvas, engine::Point offset) override;

 private:
  struct Look {
    engine::Color Background{40, 40, 50};
    engine::Color Selected = HighlightColor;
    engine::Color Hover{90, 90, 105};
    engine::Color Text = DefaultTextColor;
    engine::Color Focus = HighlightColor;
  };

  int height() const { return GetResult().Height; }
  int64_t rowTop(int index) const { return int64_t{index} * rowHeight_; }
  int itemAt(int localY) const;
  std::optional<int64_t> rowAfter(engine::Key key) const;
  void revealSelection();
  void rowsChanged();
  void drawLabel(engine::Canvas canvas, int index, engine::Rect row) const;

  std::vector<std::string> labels_;
  int itemCount_ = 0;
  int selected_ = NoRow;
  int hovered_ = NoRow;
  int rowHeight_ = 24;
  int scrollY_ = 0;
  bool focused_ = false;
  std::function<void(int)> onSelect_;
  SelectableListRowRenderer rowRender_;
  Look look_;
};

}  // namespace velqor::widgora
