/*
 * Checks where the layout puts text, cells and boxes, and which pixels are drawn for them. Laid
 * parses a piece of Markdown and lays it out at a given width, and the tests compare its runs with
 * positions worked out from the theme's own measurements, so they do not depend on the exact size
 * of the letters. The drawing tests then paint such a page and look at single pixels or whole
 * images.
 */
#include "ui/documents/page.h"

#include "fixtures.h"
#include "support/images/images.h"
#include "support/matchers.h"
#include "ui/documents/readme.h"

namespace velqor::ui::documents {
namespace {

using engine::Point;
using engine::Rect;
using namespace testing;
using namespace widgets;

// Keeps the parsed blocks together with the page made from them. Source has to stay declared
// before Page, because members are initialized in that order.
struct Laid {
  Laid(std::string_view markdown, int width)
      : Source(ParseReadme(markdown)), Page(LayOutPage(TestTheme(), Source, width)) {}

  const PlacedBlock& operator[](size_t index) const { return Page.Blocks.at(index); }

  Blocks Source;
  documents::Page Page;
};

int width(std::string_view text, theme::Weight weight = theme::Regular) {
  return TestTheme().Measure(text, BodySize, weight).Width;
}
// The distance from one line to the next. It is taken from the bold face for regular text and code
// too, so lines of mixed weight stay evenly spaced.
int pitch(int size = BodySize) { return TestTheme().LineHeight(size, theme::Bold) + 4; }

auto IsRun(std::string_view text, Point at) { return AllOf(Field(&ReadmeRun::Text, text), Field(&ReadmeRun::At, at)); }

TEST(Page, SpansShareALineAndWrapTogether) {
  // Leaves 14 pixels on the left, 24 on the right and room for "one two thr" between them, so
  // "three" moves to the second line as a whole.
  const Laid laid("one **two three** four", 14 + width("one ") + width("two thr", theme::Bold) + 24);
  EXPECT_THAT(laid[0].Runs, ElementsAre(IsRun("one ", {14, 10}), IsRun("two ", {14 + width("one "), 10}),
                                        IsRun("three", {14, 10 + pitch()}),
                                        IsRun(" four", {14 + width("three", theme::Bold), 10 + pitch()})));
  EXPECT_EQ(laid.Page.Height, 10 + 2 * pitch() + 8);
}

TEST(Page, CodeKeepsItsBlanksAndEmptyLines) {
  const Laid laid("```\n  a\n\nb\n```\n- ```\n  ```\n\nend", 400);
  // The empty line yields no run but keeps its height, which puts "b" two lines down.
  EXPECT_THAT(laid[0].Runs, ElementsAre(IsRun("  a", {24, 10}), IsRun("b", {24, 10 + 2 * pitch(CodeSize)})));
  EXPECT_THAT(laid[1].Runs, IsEmpty()) << "without a line there is no marker";
  EXPECT_EQ(laid[2].Box.Top, 10 + 3 * pitch(CodeSize) + 8 + 8);
}

TEST(Page, MarkersHangBeforeAnIndentOfAtMostHalfTheWidth) {
  EXPECT_THAT(Laid("- a", 400)[0].Runs, ElementsAre(IsRun("•", {42 - 7 - width("•"), 10}), IsRun("a", {42, 10})));
  // Fifty quotes would indent the text far beyond the page. The indent stops at half of 400, and
  // with the margin of 14 the text starts at 214.
  EXPECT_THAT(Laid(Repeat(">", 50) + "a", 400)[0].Runs, ElementsAre(IsRun("a", {214, 10})));
}

TEST(Table, ColumnsShareTheWidth) {
  EXPECT_THAT(ShareWidths({40, 300, 100}, 500), ElementsAre(40, 300, 100));
  // The narrow column keeps its 40, and the two wide ones share the other 460. In the next case
  // 461 are left, and the odd pixel goes to the first of them.
  EXPECT_THAT(ShareWidths({40, 300, 400}, 500), ElementsAre(40, 230, 230));
  EXPECT_THAT(ShareWidths({400, 40, 300}, 501), ElementsAre(231, 40, 230));
  EXPECT_THAT(ShareWidths({13, 13, 13}, 2), ElementsAre(1, 1, 0));
}

TEST(Table, CellsAreAlignedAndAsHighAsTheirRow) {
  const int narrow = 13 + width("Header", theme::Bold);
  const int wide = 13 + width("wrapping");
  // Leaves the third column just wide enough for one "wrapping", so its text takes three lines and
  // sets the height of the whole row.
  const Laid laid("Header|Header|x\n-:|:-:|-\nr|c|wrapping wrapping wrapping", 14 + 2 * narrow + wide + 24);
  const std::vector<ReadmeCell>& cells = laid[0].Cells;
  const int top = 10 + pitch() + 12;
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[3].Box, Rect::At(14, top, narrow, 3 * pitch() + 12));
  EXPECT_EQ(cells[5].Box, Rect::At(14 + 2 * narrow, top, wide, 3 * pitch() + 12));
  EXPECT_THAT(cells[3].Runs, ElementsAre(IsRun("r", {14 + narrow - 6 - width("r"), top + 6})));
  EXPECT_THAT(cells[4].Runs, ElementsAre(IsRun("c", {14 + narrow + (narrow - width("c")) / 2, top + 6})));
  EXPECT_EQ(laid.Page.Height, cells[5].Box.Bottom + 8);
}

constexpr std::string_view Sample =
    "> quote\n\n    code\n\n---\n\n- |head|\n  |-|\n  |a cell that wraps, and wraps again|";

TEST(Page, DrawsBandsBarsRulesAndCells) {
  const Laid laid(Sample, 200);
  engine::Image image({200, laid.Page.Height});
  DrawPage(image, TestTheme(), laid.Page, {});
  // Takes two neighbouring pixels, so that a check pins down the exact column in which a colour
  // starts or ends.
  const auto colorsFrom = [&](int x, int y) { return std::vector{image.At(x, y), image.At(x + 1, y)}; };
  // The quoted text is indented by 18. Together with the next check this places a bar of two
  // pixels at x 23 and 24, with nothing on either side.
  EXPECT_THAT(colorsFrom(18 + 4, 10), ElementsAre(engine::Transparent, ColorAccent));
  EXPECT_THAT(colorsFrom(18 + 6, 10), ElementsAre(ColorAccent, engine::Transparent));
  EXPECT_THAT(colorsFrom(200 - 25, laid[1].Box.Top), ElementsAre(ColorSurface, engine::Transparent));
  EXPECT_THAT(colorsFrom(13, laid[2].Box.Top + pitch() / 2), ElementsAre(engine::Transparent, ColorBorder));
  EXPECT_THAT(colorsFrom(42, laid[3].Box.Top + 1), ElementsAre(ColorBorder, ColorSurface));
  EXPECT_THAT(colorsFrom(42, laid[3].Box.Bottom - 2), ElementsAre(ColorBorder, ColorPanel));
}

TEST(Page, LooksTheSameThroughAnyWindow) {
  const Laid laid(Sample, 200);
  engine::Image whole({200, laid.Page.Height});
  engine::Image strips(whole.Extent());
  DrawPage(whole, TestTheme(), laid.Page, {});
  for (int y = 0; y < strips.Height(); ++y) {
    // Draws one row of pixels at a time. A block that is skipped although it reaches into the
    // window, or is placed by the window instead of the page, makes the images differ.
    DrawPage(engine::Canvas(strips).Clipped(Rect::At(0, y, 200, 1)), TestTheme(), laid.Page, {});
  }
  EXPECT_EQ(strips, whole);
}

}  // namespace
}  // namespace velqor::ui::documents
