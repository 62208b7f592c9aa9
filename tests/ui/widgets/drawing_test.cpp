#include "ui/widgets/drawing.h"

#include <climits>

#include "gestures.h"
#include "support/images/images.h"
#include "ui/widgets/covers.h"
#include "ui/widgets/scrollbar.h"

namespace velqor::ui::widgets {
namespace {

using engine::Rect;

constexpr Rect Track{50, 10, 58, 210};

TEST(Scrollbar, SizesAndPlacesItsThumb) {
  const struct {
    int Viewport, Content, MinThumb, Offset, Top, Height;
  } cases[] = {
      {100, 400, 24, 150, 75, 50},  {100, 400, 24, 1, 1, 50}, {100, 400, 24, -9, 0, 50},
      {100, 400, 500, 999, 1, 199}, {1, 400, 0, 0, 0, 1},     {INT_MAX / 2, INT_MAX, 24, INT_MAX, 101, 99},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Scrollbar(Track, c.Viewport, c.Content, c.MinThumb).Thumb(c.Offset),
              Rect::At(50, 10 + c.Top, 8, c.Height));
  }
  EXPECT_TRUE(Scrollbar(Track, 100, 100, 24).Track().Empty());
  EXPECT_TRUE(Scrollbar({0, 0, 8, 1}, 100, 400, 24).Track().Empty());
}

TEST(Scrollbar, IsDraggedByItsThumbOrFromItsTrack) {
  const Scrollbar bar(Track, 100, 400, 24);  // the thumb is 50 high, and a pixel of it is 2 of the content
  const struct {
    Input Given;
    int Offset;
    bool Taken, StillActive;
  } steps[] = {
      {PressAt(49, 20), 1, false, false},  {HoldAt(52, 20), 1, false, false},   {PressAt(52, 20), 1, true, true},
      {HoldAt(0, 20), 1, true, true},      {HoldAt(0, 29), 20, true, true},     {ReleaseAt(0, 900), 300, true, false},
      {PressAt(52, 110), 150, true, true}, {PointAt(52, 10), 150, true, false},
  };
  ScrollbarDrag drag;
  ClickGuard guard;
  int offset = 1;
  for (const auto& step : steps) {
    SCOPED_TRACE(&step - steps);
    const auto outcome = drag.Update(step.Given, bar, offset, guard, "bar");
    EXPECT_EQ(offset = outcome.Offset, step.Offset);
    EXPECT_EQ(outcome.Active, step.Taken);
    EXPECT_EQ(drag.Active, step.StillActive);
  }

  drag.Update(PressAt(52, 110), bar, offset, guard, "bar");
  EXPECT_TRUE(drag.Update(HoldAt(52, 120), Scrollbar(), offset, guard, "bar").Active);
  EXPECT_FALSE(drag.Active);
}

TEST(Tooltip, StaysBetweenTheSides) {
  const auto area = [](std::string_view text, int anchorX) {
    engine::Image image({200, 80});
    DrawTooltip(image, SharedTheme(), text, Rect::At(anchorX, 50, 20, 20));
    return image.PaintedArea();
  };
  const auto [width, height] = SharedTheme().Measure("Settings", 12);
  EXPECT_EQ(area("Settings", 90), Rect::At(90 + (4 - width) / 2, 36 - height, width + 16, height + 8));
  EXPECT_EQ(area("Settings", 180).Right, 196);
  EXPECT_EQ(area(std::string(60, 'm'), 180).Left, 4);
}

TEST(Badge, IsAsWideAsItSays) {
  engine::Image image({200, 40});
  const int width = Badge(image, SharedTheme(), 5, 6, "Update", ColorWarning, ColorWarningDim);
  EXPECT_EQ(width, SharedTheme().Measure("Update", 12, theme::Bold).Width + 16);
  EXPECT_EQ(image.PaintedArea(), Rect::At(5, 6, width, 22));
}

TEST(Cover, IsShownWholeAndCentered) {
  engine::Image image({120, 120});
  DrawCover(image, support::SolidImage({512, 256}, ColorInfo), Rect::At(10, 10, 100, 100));
  DrawCover(image, std::nullopt, image.Bounds());
  EXPECT_EQ(image.PaintedArea(), Rect::At(10, 35, 100, 50));
}

}  // namespace
}  // namespace velqor::ui::widgets
