#include <climits>

#include "support/images/images.h"
#include "support/matchers.h"
#include "toolkit/widgora/button.h"
#include "toolkit/widgora/progress_bar.h"
#include "toolkit/widgora/selectable_list.h"
#include "toolkit/widgora/toggle.h"

namespace velqor::widgora {
namespace {

using namespace std::chrono_literals;
using engine::Color;
using engine::Key;
using engine::Rect;
using testing::ElementsAre;

constexpr Color Red{255, 0, 0};

engine::Image drawn(UIElement& element) {
  engine::Image image({220, 120});
  element.Calculate(trellix::NewContext(image.Width(), image.Height()));
  element.Draw(image);
  return image;
}

TEST(Button, IsFilledByItsStateInsideAWholePixelBorder) {
  Button button;
  button.WithSize("100", "30").WithPosition("10", "20").WithBorder(Red, 2.7);
  button.SetState(trellix::ButtonState::Pressed);
  const auto image = drawn(button);
  EXPECT_EQ(image.PaintedArea(), Rect::At(10, 20, 100, 30));
  EXPECT_EQ(image.At(11, 30), Red);
  EXPECT_EQ(image.At(12, 30), (Color{50, 110, 160}));
  EXPECT_EQ(drawn(button.WithBorder(Red, 0.5)).At(10, 30), (Color{50, 110, 160}));
  EXPECT_EQ(drawn(button.WithBorder(Red, 1).WithSize("0", "30")).PaintedArea(), Rect{});
}

TEST(Button, CentersItsCaption) {
  UseDefaultFont();
  Button button("Play");
  button.WithSize("100", "40").WithBackgroundColor(engine::Transparent).WithBorder(engine::Transparent, 1);
  const auto [width, height] = MeasureText("Play");
  engine::Image expected({220, 120});
  DrawTextSprite(expected, "Play", engine::White, {50 - width / 2, (40 - height) / 2});
  ASSERT_FALSE(expected.PaintedArea().Empty());
  EXPECT_EQ(drawn(button), expected);
}

TEST(ProgressBar, FillsItsShareOrSweeps) {
  ProgressBar bar;
  bar.WithBackgroundColor(engine::Transparent);
  for (const auto& [value, width] : {std::pair(0.25, 50), {7, 200}, {-1, 0}, {NAN, 0}}) {
    bar.SetValue(value);
    EXPECT_EQ(drawn(bar).PaintedArea().Width(), width) << value;
  }
  bar.SetIndeterminate(true);
  EXPECT_EQ(drawn(bar).PaintedArea().Width(), 70);

  for (const auto& [elapsed, x] : {std::pair(0ms, 0), {360ms, 66}, {700ms, 130}, {1300ms, 18}, {1500ms, 18}}) {
    EXPECT_EQ(SweepSegment(Rect::At(5, 0, 200, 18), elapsed), Rect::At(5 + x, 0, 70, 18));
  }
}

TEST(Toggle, FlipsOnAReleaseInsideAfterAPressInside) {
  const MouseEvent down{.Type = MouseEventDown}, up{.Type = MouseEventUp}, leave{.Type = MouseEventLeave};
  const std::pair<std::vector<MouseEvent>, int> cases[] = {
      {{down, up, {.Type = MouseEventClick}, up}, 1},
      {{up}, 0},
      {{down, leave, up}, 0},
      {{down, {.Type = MouseEventUp, .LocalX = 44}, up}, 0},
      {{{.Type = MouseEventDown, .LocalY = -1}, up}, 0},
  };
  for (const auto& [events, expected] : cases) {
    int flips = 0;
    Toggle toggle;
    toggle.WithOnChange([&](bool) { ++flips; }).Calculate({});
    for (const MouseEvent& event : events) toggle.HandleMouseEvent(event);
    EXPECT_EQ(flips, expected);
    EXPECT_EQ(toggle.On(), expected == 1);
  }
}

TEST(Toggle, TakesSpaceEvenWhenDisabled) {
  Toggle toggle;
  EXPECT_FALSE(toggle.HandleKeyEvent({.Key = Key::Enter}));
  EXPECT_TRUE(toggle.HandleKeyEvent({.Key = Key::Space}));
  toggle.SetEnabled(false);
  EXPECT_TRUE(toggle.HandleKeyEvent({.Key = Key::Space}));
  EXPECT_TRUE(toggle.On());
}

TEST(Toggle, ShowsItsKnobAtOneEnd) {
  Toggle toggle;
  const auto off = drawn(toggle), on = drawn(toggle.WithOn(true));
  EXPECT_EQ(on.PaintedArea(), Rect::At(0, 0, 44, 22));
  EXPECT_EQ(off.At(17, 11), (Color{240, 243, 248}));
  EXPECT_EQ(off.At(19, 11), (Color{110, 110, 120}));
  EXPECT_EQ(on.At(24, 11), (Color{76, 175, 80}));
  EXPECT_EQ(on.At(26, 11), (Color{240, 243, 248}));
}

// Ten rows of 24 pixels in 100.
class List : public testing::Test {
 protected:
  List() {
    list.WithSize("200", "100").WithOnSelect([this](int index) { reported.push_back(index); }).Calculate({});
  }

  SelectableList list{10};
  std::vector<int> reported;
};

TEST_F(List, KeepsItsSelectionAmongItsRows) {
  EXPECT_EQ(list.Selected(), 0);
  EXPECT_EQ(list.WithSelected(10).Selected(), 0);
  EXPECT_EQ(list.WithSelected(NoRow).Selected(), NoRow);
  EXPECT_EQ(list.WithSelected(9).ScrollOffset(), 140);
  EXPECT_EQ(list.WithLabels({"a", "b", "c"}).Selected(), 2);
  EXPECT_EQ(list.ScrollOffset(), 0);
  EXPECT_EQ(list.WithItemCount(-4).Selected(), NoRow);
  EXPECT_THAT(reported, ElementsAre());
}

TEST_F(List, ScrollsThreeRowsForAWheelStep) {
  for (const auto& [from, wheel, to] : {std::tuple(100, 1.0, 28), {130, -1, 140}, {0, -0.25, 18}, {70, 1e300, 0}}) {
    list.SetScrollOffset(from);
    EXPECT_TRUE(list.HandleMouseEvent({.Type = MouseEventWheel, .WheelY = wheel}));
    EXPECT_EQ(list.ScrollOffset(), to);
  }
}

TEST_F(List, MovesItsSelectionWithKeys) {
  const std::tuple<int, Key, int> cases[] = {
      {1, Key::PageDown, 5}, {7, Key::PageDown, 9}, {5, Key::PageUp, 1}, {NoRow, Key::PageUp, 0}, {NoRow, Key::Up, 9},
      {NoRow, Key::Down, 0}, {0, Key::Up, 0},       {3, Key::End, 9},    {3, Key::Home, 0},
  };
  for (const auto& [from, key, to] : cases) {
    EXPECT_TRUE(list.WithSelected(from).HandleKeyEvent({.Key = key}));
    EXPECT_EQ(list.Selected(), to) << from;
  }
  EXPECT_EQ(reported.size(), std::size(cases) - 1);
  EXPECT_FALSE(list.HandleKeyEvent({.Key = Key::Left}));

  list.WithSize("200", "10").Calculate({});
  list.HandleKeyEvent({.Key = Key::PageDown});
  EXPECT_EQ(list.Selected(), 1);
}

TEST_F(List, SelectsTheClickedRow) {
  list.SetScrollOffset(30);
  EXPECT_TRUE(list.HandleMouseEvent({.Type = MouseEventClick, .LocalY = 18}));
  EXPECT_FALSE(list.WithItemCount(3).HandleMouseEvent({.Type = MouseEventClick, .LocalY = 72}));
  EXPECT_THAT(reported, ElementsAre(2));
}

TEST_F(List, PaintsOnlyTheRowsInViewAndClipsThem) {
  std::vector<std::pair<int, int>> tops;
  list.WithItemCount(INT_MAX).WithPosition("5", "7").WithSelected(1000);
  list.WithRowRenderer([&](engine::Canvas canvas, int index, Rect row, bool, bool) {
    canvas.Fill(Red);
    tops.emplace_back(index, row.Top);
  });
  EXPECT_EQ(drawn(list).PaintedArea(), Rect::At(5, 7, 200, 100));
  using testing::Pair;
  EXPECT_THAT(tops, ElementsAre(Pair(996, -13), Pair(997, 11), Pair(998, 35), Pair(999, 59), Pair(1000, 83)));
}

// The sanitizers judge the arithmetic.
TEST(Widgets, DrawAtAnySize) {
  UseDefaultFont();
  Button button("a");
  ProgressBar bar;
  Toggle toggle, indicator;
  SelectableList list({"a", "b", "c"});
  button.WithBorder(Red, 1e30);
  bar.WithShowPercent(true).SetValue(1);
  indicator.WithStyle(ToggleIndicator).SetFocused(true);
  list.WithRowHeight(INT_MAX).WithSelected(2).SetFocused(true);

  engine::Image image({8, 8});
  for (BaseElement* widget : std::initializer_list<BaseElement*>{&button, &bar, &toggle, &indicator, &list}) {
    for (const int start : {INT_MIN, -3, INT_MAX}) {
      for (const int length : {INT_MIN, 1, INT_MAX}) {
        widget->GetLayoutElement().SetResult({start, start, length, length});
        widget->DrawOffset(image, {start, start});
      }
    }
  }
  EXPECT_EQ(image.PaintedArea(), image.Bounds());
}

}  // namespace
}  // namespace velqor::widgora
