/*
 * Places the shared parts of a dialog in its window and passes input to the document view before
 * the buttons get it.
 */
#include "ui/documents/panel.h"

#include <algorithm>

#include "ui/core/controls.h"

namespace velqor::ui::documents {
namespace {

constexpr engine::Size LargestPanel{840, 800};
constexpr engine::Point WindowMargin{40, 50};
constexpr int Padding = 24;

}  // namespace

PanelLayout::PanelLayout(engine::Rect window) {
  const engine::Rect room = window.Inset(WindowMargin.X, WindowMargin.Y);
  // A window of 1000 by 700 leaves room for 920 by 600, so the panel becomes 840 by 600.
  Panel = window.Centered({std::min(room.Width(), LargestPanel.Width), std::min(room.Height(), LargestPanel.Height)});
  const auto row = [&](int top, int bottom) {
    return engine::Rect{Panel.Left + Padding, top, Panel.Right - Padding, bottom};
  };
  Title = row(Panel.Top + 20, Panel.Top + 47);
  View = row(Panel.Top + 56, Panel.Bottom - 66);
  Buttons = row(Panel.Bottom - 52, Panel.Bottom - 18);
}

engine::Input UpdateView(core::Context& context, ReadmeView& view, engine::Rect rect, const engine::Input& input) {
  const ReadmeView::Outcome outcome = view.Update(context.Theme, rect, input, context.Clicks);
  // While the scrollbar has the pointer, the caller gets NoInput, so that a drag across a button
  // does not also press it.
  if (!outcome.PointerTaken) return input;
  context.Hand = true;
  return core::NoInput();
}

}  // namespace velqor::ui::documents
