#include <climits>

#include "support/matchers.h"
#include "toolkit/trellix/align.h"
#include "toolkit/trellix/numbers.h"
#include "toolkit/trellix/position.h"
#include "toolkit/trellix/size.h"

namespace velqor::trellix {
namespace {

using support::FailsWith;
using support::Must;
using support::Succeeds;

TEST(Size, IsReadAndCalculated) {
  using enum SizeType;
  const struct {
    std::string_view Text;
    SizeType Type;
    int Parent, Content, Length;
    int Weight = 1;
  } cases[] = {
      {"12", Exact, 80, 0, 12},
      {"+12px", Exact, 80, 0, 12},
      {"-5", Exact, 80, 0, 0},
      {" 50% ", Percentage, 201, 0, 100},
      {"2147483647%", Percentage, INT_MAX, 0, INT_MAX},
      {"auto", Auto, 300, 500, 300},
      {"auto", Auto, Unbounded, 500, 500},
      {"flex", Flex, 80, 0, 80},
      {"flex-3", Flex, 80, 0, 80, 3},
      {"CALC( 10px + 5% )", Calc, 200, 0, 20},
      {"calc()", Calc, 200, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const Size size = Must(NewSizeE(c.Text));
    EXPECT_EQ(size.Type, c.Type);
    EXPECT_EQ(size.Calculate(c.Parent, c.Content), c.Length);
    EXPECT_EQ(size.FlexWeight(), c.Weight);
  }
  EXPECT_EQ(NewSize("flex").WithMax(60).Calculate(80, 0), 60);
  EXPECT_EQ(NewSize("auto").WithMin(70).Calculate(80, 0), 70);
  EXPECT_EQ(NewSize("0").WithMin(70).WithMax(60).Calculate(80, 0), 60);
}

TEST(Size, FallsBackToAutoAndSaysSoLater) {
  for (const std::string text :
       {"Auto", "flex-0", "flex-", "flexible", "12pxpx", "5.5%", "+-5", "2147483648", "calc("}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(NewSizeE(text));
    EXPECT_TRUE(NewSize(text).IsAuto());
    EXPECT_THAT(NewSize(" " + text).Validate(), FailsWith("unknown size \"" + text + "\" (fell back to auto)"));
  }
  EXPECT_THAT(NewSizeE(" x"),
              FailsWith(R"-(unknown size " x" (expected "auto", "flex", "flex-N", "N", "Npx", "N%" or "calc(...)"))-"));
  EXPECT_THAT(NewSize("").Validate(), Succeeds());
  EXPECT_THAT(NewSize("calc( 10em )").Validate(), FailsWith("invalid calc expression \"10em\""));
}

TEST(Calc, EvaluatesWholePixelsAndNeverOverflows) {
  const std::pair<std::string_view, std::optional<int>> cases[] = {
      {"100% - 20px", 180},
      {"10 / 3", 3},
      {"-7 / 2", -3},
      {"2 * 3 + 4", 10},
      {"2 + 3 *\t4", 14},
      {"10 - -2 - 3", 9},
      {"12.9px", 12},
      {"33.3%", 66},
      {"1 0", 10},
      {"99999999999 * 99999999999 + 1", INT_MAX},
      {"-2147483648 / -1", INT_MAX},
      {"0 - 2147483647 - 9", INT_MIN},
      {"", {}},
      {"10 / 0", {}},
      {"(10)", {}},
      {"10em", {}},
      {"1.2.3", {}},
      {".", {}},
      {"5px%", {}},
      {"1 +", {}},
  };
  for (const auto& [expression, value] : cases) EXPECT_EQ(EvaluateCalc(expression, 200), value) << expression;
}

TEST(Position, PlacesAnElement) {
  const std::pair<std::string_view, int> cases[] = {
      {"5px", 15},      {"-5", 5},         {"25%", 35},      {"auto", 10},
      {"top", 10},      {"center", 44},    {"right", 79},    {"bottom", 79},
      {"left+10", 20},  {"left+-5", 5},    {"top--5", 15},   {"center+50%", 94},
      {"right-10", 69}, {"right-25%", 54}, {"bottom+1", 80}, {"left--2147483648", INT_MAX},
  };
  for (const auto& [text, start] : cases) EXPECT_EQ(Must(NewPositionE(text)).Calculate(10, 100, 31), start) << text;
}

TEST(Position, FallsBackToTheCenter) {
  for (const std::string text : {"centerpx", "top+", "left5", "left+5px", "Left", "5%%"}) {
    EXPECT_THAT(NewPositionE(text), FailsWith("unknown position \"" + text + '"'));
    EXPECT_TRUE(NewPosition(text).IsCenter()) << text;
    EXPECT_THAT(NewPosition(text).Validate(), FailsWith("unknown position \"" + text + "\" (fell back to center)"));
  }
  EXPECT_THAT(NewPosition("").Validate(), Succeeds());
  EXPECT_THAT(NewPosition(" center").Validate(), Succeeds());
}

TEST(Anchor, ShiftsAnElementBack) {
  const std::pair<std::string_view, int> cases[] = {
      {"auto", 200},  {"left", 200},     {"center", 150},   {"bottom", 100},
      {"top+7", 193}, {"bottom-4", 104}, {"right+10%", 60}, {"center-5", 155},
  };
  for (const auto& [text, start] : cases) {
    EXPECT_EQ(NewPosition("50%").CalculateWithAnchor(0, 400, 100, Must(NewAnchorE(text))), start) << text;
  }
  EXPECT_EQ(NewAnchor("bottom-4").Axis, Axis::Vertical);
  EXPECT_THAT(NewAnchorE("5"), FailsWith("unknown anchor \"5\""));
  EXPECT_THAT(NewAnchor("right+5px").Validate(), FailsWith("unknown anchor \"right+5px\" (fell back to auto)"));
}

TEST(Align, MatchesKeywordsExactly) {
  EXPECT_EQ(NewAlign("space-between"), AlignType::Between);
  EXPECT_EQ(NewAlign("Center"), AlignType::Auto);
  EXPECT_EQ(NewAlign(" center"), AlignType::Auto);
}

TEST(Result, ExcludesItsFarEdges) {
  const Result box{10, 10, 20, 20};
  EXPECT_TRUE(box.Contains(10, 10) && box.Contains(29, 29));
  EXPECT_FALSE(box.Contains(30, 10) || box.Contains(10, 30) || box.Contains(9, 10));
  EXPECT_TRUE((Result{5, 5, INT_MAX, INT_MAX}).Contains(INT_MAX, INT_MAX));
}

}  // namespace
}  // namespace velqor::trellix
