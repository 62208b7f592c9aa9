#include "ui/branding/artwork.h"

#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "support/images/images.h"

namespace velqor::ui::branding {
namespace {

using engine::Color;
using engine::Image;

TEST(Artwork, FillsASquareOfAnySize) {
  EXPECT_EQ(Icon(64).PaintedArea(), (engine::Rect{0, 0, 64, 64}));
  EXPECT_EQ(Icon(-3).Extent(), (engine::Size{1, 1}));
}

TEST(Artwork, AvatarsAreTintedByTheirID) {
  const Image icon = Icon(256);
  EXPECT_EQ(BuiltinAvatar("", 256), icon);
  EXPECT_EQ(BuiltinAvatar("builtin:velqor", 256), icon);
  EXPECT_EQ(BuiltinAvatar("Builtin:Velqor", 256), BuiltinAvatar("builtin:orvik", 256));

  const Color rim = icon.At(128, 3);
  EXPECT_EQ(BuiltinAvatar("builtin:racing", 256).At(128, 3), Tinted(rim, {238, 131, 121}));
  EXPECT_EQ(BuiltinAvatar("builtin:orvik", 256).At(128, 3), Tinted(rim, {112, 192, 250}));
}

TEST(Artwork, ATintSparesDarkColors) {
  constexpr Color Tint{238, 131, 121};
  EXPECT_EQ(Tinted({30, 40, 70}, Tint), (Color{30, 40, 70}));
  EXPECT_EQ(Tinted({30, 40, 71}, Tint), (Color{66, 36, 33}));
  EXPECT_EQ(Tinted({255, 255, 255, 128}, Tint), (Color{238, 131, 121, 128}));
}

TEST(Artwork, TrimsTransparentBorders) {
  constexpr Color Faint{255, 0, 0, 1};
  Image image({9, 9});
  engine::Canvas(image).FillRect({2, 3, 7, 5}, Faint);
  EXPECT_EQ(TrimTransparent(std::move(image)), support::SolidImage({5, 2}, Faint));
  EXPECT_EQ(TrimTransparent(Image({4, 3})), Image({4, 3}));
}

}  // namespace
}  // namespace velqor::ui::branding
