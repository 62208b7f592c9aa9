#pragma once

#include <utility>

#include "engine/input.h"
#include "ui/documents/page.h"
#include "ui/widgets/scrollbar.h"

namespace velqor::ui::documents {

// A document that scrolls in a rectangle. It is laid out when first needed, and again only for another width.
class ReadmeView {
 public:
  explicit ReadmeView(Blocks blocks) : blocks_(std::move(blocks)) {}
  ReadmeView(const ReadmeView&) = delete;
  ReadmeView& operator=(const ReadmeView&) = delete;

  struct Outcome {
    bool Changed = false;
    bool PointerTaken = false;  // by the scrollbar
  };

  // The wheel counts only over the rectangle, the keys anywhere. A press on the page goes to the guard as the view's
  // even where it does nothing, so that the next one may be a second click.
  Outcome Update(const theme::Theme& theme, engine::Rect rect, const engine::Input& input, widgets::ClickGuard& guard);
  void Draw(engine::Canvas canvas, const theme::Theme& theme, engine::Rect rect);

  int Scroll() const { return scroll_; }

 private:
  void reflow(const theme::Theme& theme, engine::Rect rect);
  void clamp(engine::Rect rect);
  widgets::Scrollbar scrollbar(engine::Rect rect) const;
  void scrollByKey(engine::Key key, engine::Rect rect);

  Blocks blocks_;
  Page page_;
  int scroll_ = 0;
  widgets::ScrollbarDrag drag_;
};

// What a view looks like without a document.
void DrawEmptyView(engine::Canvas canvas, engine::Rect rect);

}  // namespace velqor::ui::documents
