#include "toolkit/widgora/text.h"

#include "engine/builtin_fonts.h"
#include "support/images/images.h"
#include "support/matchers.h"

namespace velqor::widgora {
namespace {

using trellix::Dimensions;

std::shared_ptr<const engine::Face> dejaVu(int size) {
  return std::make_shared<engine::Face>(support::Must(engine::Font::Parse(engine::DejaVuSans)), size);
}

TEST(Text, TakesRoomWithoutAFaceUntilTheDefaultOneOpens) {
  SetFont(nullptr);
  EXPECT_EQ(MeasureText("héllo"), (Dimensions{35, 13}));
  EXPECT_EQ(GetTextSprite("héllo", engine::White), nullptr);

  UseDefaultFont();
  EXPECT_EQ(MeasureText("héllo").Height, 22);  // Noto Sans is 1.362 em high
}

TEST(Text, KeepsAnInstalledFace) {
  const auto face = dejaVu(16);
  UseDefaultFont();
  SetFont(face);
  UseDefaultFont();
  EXPECT_EQ(GetFontFace(), face);
}

TEST(Text, IsAsWideAsItsRoundedAdvances) {
  SetFont(dejaVu(16));
  EXPECT_EQ(MeasureText(""), (Dimensions{0, 19}));
  EXPECT_EQ(MeasureText("AVAViiii"), (Dimensions{4 * 11 + 4 * 5, 19}));  // 10.95 and 4.45 pixels, not kerned
  EXPECT_EQ(GetTextSprite("AVAViiii", engine::White)->Extent(), (engine::Size{64, 19}));
  EXPECT_EQ(GetTextSprite("\u200B", engine::White)->Width(), 1);
  EXPECT_EQ(GetTextSprite("", engine::White), nullptr);
}

TEST(Text, KeepsSpritesUntilTheCacheIsFullOrTheFaceChanges) {
  SetFont(dejaVu(16));
  const auto first = GetTextSprite("a", engine::White);
  EXPECT_NE(GetTextSprite("a", engine::Black), first);
  for (int i = 2; i < 1024; ++i) GetTextSprite(std::to_string(i), engine::White);
  EXPECT_EQ(GetTextSprite("a", engine::White), first);
  GetTextSprite("one too many", engine::White);
  EXPECT_NE(GetTextSprite("a", engine::White), first);

  const int small = MeasureText("a").Width;
  SetFont(dejaVu(32));
  EXPECT_GT(MeasureText("a").Width, small);
  EXPECT_GT(GetTextSprite("a", engine::White)->Width(), small);
}

}  // namespace
}  // namespace velqor::widgora
