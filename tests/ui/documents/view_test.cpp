/*
 * Checks how the document view scrolls by keys, wheel and scrollbar, and what it does when its
 * frame changes. A view keeps its offset from one Update() to the next, so the steps of a test
 * build on each other and their order matters.
 */
#include "ui/documents/view.h"

#include "fixtures.h"
#include "support/matchers.h"
#include "ui/documents/readme.h"

namespace velqor::ui::documents {
namespace {

using engine::Input;
using engine::Rect;
using enum engine::Key;

constexpr Rect Frame = Rect::At(100, 100, 400, 200);

TEST(View, ScrollsWithinTheDocument) {
  ReadmeView view(ParseReadme(Repeat("line\n\n", 50)));
  widgets::ClickGuard guard;
  // The top margin and 50 lines with a gap of 8 after each, less the 200 pixels that the frame
  // shows.
  const int end = 10 + 50 * (LinePitch(TestTheme(), BodySize) + 8) - 200;
  // A page is the frame less one line step: 200 - 24 = 176, and so 98 becomes 274. The wheel
  // counts only with the pointer inside the frame, which x = 99 just misses, and a huge turn stops
  // at the end.
  const std::pair<Input, int> steps[] = {
      {{.Keys = {Up}}, 0},
      {{.Keys = {Down, Down, Up}}, 24},
      {{.MouseX = 200, .MouseY = 200, .WheelY = -1.55}, 98},
      {{.MouseX = 99, .MouseY = 200, .WheelY = -1}, 98},
      {{.Keys = {PageDown}}, 274},
      {{.Keys = {End}}, end},
      {{.Keys = {PageUp}}, end - 176},
      {{.MouseX = 200, .MouseY = 200, .WheelY = -1e30}, end},
      {{.Keys = {End, Home}}, 0},
  };
  for (const auto& [input, expected] : steps) {
    const int before = view.Scroll();
    EXPECT_EQ(view.Update(TestTheme(), Frame, input, guard).Changed, expected != before);
    EXPECT_EQ(view.Scroll(), expected);
  }
}

TEST(View, TheScrollbarTakesThePointerOnlyWhileItShows) {
  const Input press{.MouseX = 490, .MouseY = 110, .MouseDown = true, .MouseJustDown = true};
  ReadmeView view(ParseReadme(Repeat("line\n\n", 50)));
  widgets::ClickGuard guard;
  EXPECT_TRUE(view.Update(TestTheme(), Frame, press, guard).PointerTaken);
  // The button is still down, so the drag goes on far outside the frame and wins over the Home
  // key.
  EXPECT_TRUE(view.Update(TestTheme(), Frame, {.MouseY = 900, .MouseDown = true, .Keys = {Home}}, guard).PointerTaken);
  EXPECT_GT(view.Scroll(), 1000);

  ReadmeView brief(ParseReadme("line"));
  EXPECT_FALSE(brief.Update(TestTheme(), Frame, press, guard).PointerTaken);
  EXPECT_FALSE(brief.Update(TestTheme(), Frame, {.Keys = {End}}, guard).Changed);
}

TEST(View, KeepsItsPlaceAtAnotherWidthAsFarAsItCan) {
  ReadmeView view(ParseReadme(Repeat("word ", 300)));
  widgets::ClickGuard guard;
  view.Update(TestTheme(), Frame, {.Keys = {PageDown}}, guard);
  view.Update(TestTheme(), Rect::At(0, 0, 300, 200), {}, guard);
  // The offset is kept in pixels, not by the word at the top. At a width of 9,000 the text fits
  // the frame, and nothing is left to scroll.
  EXPECT_EQ(view.Scroll(), 176);
  view.Update(TestTheme(), Rect::At(0, 0, 9000, 200), {}, guard);
  EXPECT_EQ(view.Scroll(), 0);
}

}  // namespace
}  // namespace velqor::ui::documents
