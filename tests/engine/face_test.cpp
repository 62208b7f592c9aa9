#include "engine/face.h"

#include <gtest/gtest.h>

#include "engine/builtin_fonts.h"
#include "engine/canvas.h"
#include "support/images/images.h"
#include "support/matchers.h"

namespace velqor::engine {
namespace {

using support::Must;

TEST(Face, MeasuresInTheFontsOwnProportions) {
  // At 32 pixels, a 64th of a pixel is one of DejaVu's 2,048 units to the em.
  const Face face(Must(Font::Parse(DejaVuSans)), 32);
  EXPECT_EQ(face.Metrics().Ascent, 1901);
  EXPECT_EQ(face.Metrics().Descent, 483);
  EXPECT_EQ(face.Advance('A'), 1401);
  EXPECT_EQ(face.Kern('A', 'V'), -131);
  EXPECT_EQ(face.Width("AVA"), 3 * 1401 - 2 * 131);
  EXPECT_EQ(face.After(face.After({}, "A"), "VA").X, face.Width("AVA"));
  EXPECT_EQ(face.Width("\xFF"), face.Advance(U'\uFFFD'));
}

TEST(Face, TakesMissingCharactersFromTheFallback) {
  const auto latin = Must(Font::Parse(DejaVuSans));
  const auto japanese = Must(Font::Parse(MPlus));
  const auto drawn = [](const Face& face, std::string_view text) {
    Image image({64, 32});
    Canvas(image).DrawText(face, text, {2, 22}, White);
    return image;
  };
  const Face both(latin, 16, japanese);
  EXPECT_EQ(drawn(both, "設定"), drawn(Face(japanese, 16), "設定"));
  EXPECT_NE(drawn(both, "設定"), drawn(Face(latin, 16), "設定"));
  EXPECT_EQ(drawn(both, "Aж"), drawn(Face(latin, 16), "Aж"));
  EXPECT_EQ(both.Width("A設"), both.Advance('A') + ToFixed(16));
  EXPECT_EQ(both.Metrics().Ascent, Face(latin, 16).Metrics().Ascent);
}

TEST(Font, ParsesOnlyFonts) {
  EXPECT_TRUE(Font::Parse(NotoSans));
  EXPECT_FALSE(Font::Parse(""));
  EXPECT_FALSE(Font::Parse("this is not a font at all"));
}

}  // namespace
}  // namespace velqor::engine
