#include "engine/canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "engine/builtin_fonts.h"
#include "engine/face.h"
#include "support/images/images.h"
#include "support/matchers.h"

namespace velqor::engine {
namespace {

using support::SolidImage;

constexpr Color Red{255, 0, 0};
constexpr Color Blue{0, 0, 255};

// In pixels, counting each by its alpha.
double inkArea(const Image& image) {
  double area = 0;
  for (const Pixel pixel : image.Pixels()) area += ToColor(pixel).A / 255.0;
  return area;
}

TEST(Canvas, LaysColorsOverEachOtherByTheirAlpha) {
  const struct {
    Color Back, Front, Expected;
  } cases[] = {
      {Blue, Red, Red},
      {Blue, Transparent, Blue},
      {{200, 100, 50}, {0, 0, 0, 110}, {114, 57, 28}},
      {Transparent, {255, 0, 0, 128}, {255, 0, 0, 128}},
      {{0, 0, 255, 128}, {255, 0, 0, 128}, {170, 0, 85, 192}},
  };
  // Seven pixels take both the wide loop and the one for the rest of a row.
  constexpr Size Extent{7, 2};
  for (const auto& [back, front, expected] : cases) {
    Image filled = SolidImage(Extent, back), covered = SolidImage(Extent, back), masked = SolidImage(Extent, back);
    Canvas(filled).Fill(front);
    Canvas(covered).DrawImage(SolidImage(Extent, front), {});
    Canvas(masked).FillSmoothRect({0, 0}, {7, 2}, front);
    EXPECT_EQ(filled, SolidImage(Extent, expected)) << testing::PrintToString(filled.At(0, 0));
    EXPECT_EQ(covered, filled);
    EXPECT_EQ(masked, filled);
  }
}

TEST(Canvas, ClippingOnlyHidesWhatLiesOutside) {
  const Face face(support::Must(Font::Parse(DejaVuSans)), 24);
  Image picture = SolidImage({30, 30}, Blue);
  Canvas(picture).FillCircle({12, 9}, 7, Red);
  const std::function<void(Canvas)> drawings[] = {
      [](Canvas c) { c.Fill(Red); },
      [](Canvas c) { c.StrokeRect({12, -3, 50, 14}, Red); },
      [](Canvas c) { c.FillCircle({5, 20}, 18, Red); },
      [](Canvas c) { c.StrokeLine({-1e12, -1e12}, {1e12, 1e12}, 3, Red); },
      [&](Canvas c) { c.DrawImage(picture, {-3, 4}); },
      [&](Canvas c) { c.DrawScaled(picture, {-9, -9, 50, 50}); },
      [&](Canvas c) { c.DrawText(face, "Wjgy fjord", {-7, 17}, Red); },
  };
  constexpr Rect Window{9, 8, 22, 19};
  for (const auto& draw : drawings) {
    Image whole({32, 32}), clipped({32, 32}), expected({32, 32});
    draw(whole);
    draw(Canvas(clipped).Clipped({-5, 8, 22, 99}).Clipped({9, 0, 99, 19}));
    draw(Canvas(clipped).Clipped({40, 40, 50, 50}));
    for (int y = Window.Top; y < Window.Bottom; ++y) {
      for (int x = Window.Left; x < Window.Right; ++x) expected.Set(x, y, whole.At(x, y));
    }
    EXPECT_FALSE(clipped.PaintedArea().Empty()) << &draw - drawings;
    EXPECT_EQ(clipped, expected) << &draw - drawings;
  }
}

TEST(Canvas, ShapesCoverTheirTrueArea) {
  using std::numbers::pi;
  const struct {
    std::function<void(Canvas)> Draw;
    double Area;
    Rect Extent;
  } cases[] = {
      {[](Canvas c) { c.FillRect({9, 9, 3, 3}, Red); }, 0, {}},
      {[](Canvas c) { c.StrokeRect({2, 3, 12, 9}, {255, 0, 0, 51}); }, 28 / 5.0, {2, 3, 12, 9}},
      {[](Canvas c) { c.FillSmoothRect({1.5, 2}, {4.25, 6}, Red); }, 11, {1, 2, 5, 6}},
      {[](Canvas c) { c.FillCircle({16, 16}, 11, Red); }, pi * 121, {5, 5, 27, 27}},
      {[](Canvas c) { c.StrokeCircle({9, 9}, 7, 1.5, Red); }, 2 * pi * 7 * 1.5, {1, 1, 17, 17}},
      {[](Canvas c) { c.StrokeLine({3, 9}, {13, 9}, 1.5, Red); }, 15, {3, 8, 13, 10}},
      {[](Canvas c) { c.StrokeLine({20, 4}, {8, 20}, 2, Red); }, 40, {7, 3, 21, 21}},
      {[](Canvas c) { c.StrokeLine({5, 5}, {5, 5}, 2, Red); }, 0, {}},
  };
  for (const auto& [draw, area, extent] : cases) {
    Image image({32, 32});
    draw(image);
    EXPECT_NEAR(inkArea(image), area, area / 50);
    EXPECT_EQ(image.PaintedArea(), extent);
  }
}

TEST(Canvas, AScaledPictureFollowsChangesToItsImage) {
  Image cover = SolidImage({512, 256}, Red);
  Image screen({100, 100});
  const Rect place = screen.Bounds().Fitted(cover.Extent());
  Canvas(screen).DrawScaled(cover, place);
  EXPECT_EQ(screen.PaintedArea(), (Rect{0, 25, 100, 75}));
  EXPECT_EQ(screen.At(0, 25), Red);

  Canvas(cover).Fill(Blue);
  Canvas(screen).DrawScaled(cover, place);
  EXPECT_EQ(screen.At(0, 25), Blue);
}

TEST(Image, ScalesBetweenExtremeShapes) {
  constexpr Size Shapes[] = {{1, 1}, {4096, 1}, {3, 4096}, {256, 256}};
  for (const Size from : Shapes) {
    for (const Size to : {Size{1, 1}, Size{36, 1}, Size{256, 256}}) {
      EXPECT_EQ(SolidImage(from, Red).Scaled(to, Filter::CatmullRom), SolidImage(to, Red));
      EXPECT_EQ(SolidImage(from, Red).Scaled(to, Filter::Linear), SolidImage(to, Red));
    }
  }
}

TEST(Image, ScalingLeavesNoFringeAroundTransparentParts) {
  Image image({8, 8});
  Canvas(image).FillRect({0, 0, 4, 8}, Red);
  const Image scaled = image.Scaled({29, 5}, Filter::CatmullRom);
  for (int x = 0; x < scaled.Width(); ++x) {
    const Color color = scaled.At(x, 2);
    EXPECT_EQ(color, color.A == 0 ? Transparent : (Color{255, 0, 0, color.A}));
  }
  EXPECT_NEAR(scaled.At(14, 2).A, 128, 1);
}

}  // namespace
}  // namespace velqor::engine
