/*
 * Shows a page through a rectangle and moves it by wheel, keys and scrollbar. The shared state is
 * scroll_, the number of pixels of the page above the top edge. Update and Draw both begin with
 * reflow, which lays the page out if the width is new and brings scroll_ into range, so either may
 * be called first.
 */
#include "ui/documents/view.h"

#include <algorithm>

#include "ui/widgets/drawing.h"

namespace velqor::ui::documents {
namespace {

using engine::Rect;
using namespace widgets;

constexpr int WheelStep = 48;
constexpr int KeyStep = 24;  // also what a page keeps of the one before
constexpr int SmallestThumb = 18;
// The page and its scrollbar are one control to the guard: a click on either may follow one on the other.
constexpr std::string_view ViewName = "document view";

Rect scrollbarTrack(Rect view) { return {view.Right - 12, view.Top + 6, view.Right - 4, view.Bottom - 6}; }

// The sign turns a positive notch into 48 pixels towards the top. The limit has to come before the
// cast, because converting a double that does not fit an int is undefined.
int wheelPixels(double notches) { return static_cast<int>(std::clamp(-WheelStep * notches, -1e9, 1e9)); }

}  // namespace

ReadmeView::Outcome ReadmeView::Update(const theme::Theme& theme, Rect rect, const Input& input, ClickGuard& guard) {
  // Read before reflow, so that a scroll position corrected after a resize is reported as a change
  // too.
  const int before = scroll_;
  reflow(theme, rect);
  const Scrollbar bar = scrollbar(rect);
  if (const auto drag = drag_.Update(input, bar, scroll_, guard, ViewName); drag.Active) {
    // The drag alone sets the position here; wheel and keys in the same input are ignored.
    scroll_ = drag.Offset;
    return {scroll_ != before, true};
  }
  if (input.MouseJustDown && input.InRect(rect) && !input.InRect(bar.Track())) guard.Allows(ViewName, rect);
  if (input.InRect(rect)) scroll_ += wheelPixels(input.WheelY);
  for (const Key key : input.Keys) scrollByKey(key, rect);
  // The steps above may overshoot either end, and Key::End does so on purpose, so this has to come
  // last.
  clamp(rect);
  return {scroll_ != before, input.InRect(bar.Track())};
}

void ReadmeView::Draw(engine::Canvas canvas, const theme::Theme& theme, Rect rect) {
  reflow(theme, rect);
  DrawEmptyView(canvas, rect);
  const engine::Canvas inside = canvas.Clipped(rect.Inset(1));
  DrawPage(inside, theme, page_, {rect.Left, rect.Top - scroll_});
  scrollbar(rect).Draw(inside, scroll_, ColorTrack, ColorTextSecondary);
}

void ReadmeView::reflow(const theme::Theme& theme, Rect rect) {
  // The width of an empty page is 0, so the first call with a real width lays it out. A new height
  // alone needs only the clamp.
  if (rect.Width() != page_.Width) {
    page_ = {};  // so that two long pages never exist at once
    page_ = LayOutPage(theme, blocks_, rect.Width());
  }
  clamp(rect);
}

// A page of 300 in a view of 500 gives a limit of -200, which the outer max turns into 0. The
// order matters: with max inside, a short page would end up at -200.
void ReadmeView::clamp(Rect rect) { scroll_ = std::max(std::min(scroll_, page_.Height - rect.Height()), 0); }

Scrollbar ReadmeView::scrollbar(Rect rect) const {
  return {scrollbarTrack(rect), rect.Height(), page_.Height, SmallestThumb};
}

void ReadmeView::scrollByKey(Key key, Rect rect) {
  const int pageStep = rect.Height() - KeyStep;
  switch (key) {
    case Key::Down: scroll_ += KeyStep; break;
    case Key::Up: scroll_ -= KeyStep; break;
    case Key::End: scroll_ = page_.Height; break;
    case Key::Home: scroll_ = 0; break;
    case Key::PageDown: scroll_ += pageStep; break;
    case Key::PageUp: scroll_ -= pageStep; break;
    default: break;
  }
}

void DrawEmptyView(engine::Canvas canvas, Rect rect) { Panel(canvas, rect, ColorInk, ColorTrack); }

}  // namespace velqor::ui::documents
