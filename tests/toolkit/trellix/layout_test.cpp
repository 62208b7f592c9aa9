/*
 * Pins down the layout rules of the toolkit by exact rectangles, worked out by hand from sizes,
 * gaps, padding and alignments. Elements are calculated in a context that holds the parent's
 * rectangle, and their results are then read back. One table of lines drives rows and columns
 * through the same cases, and a sweep of extreme numbers tries the arithmetic. The tests of
 * buttons, labels and panels add clicking, text measuring and visiting.
 */
#include <climits>

#include "support/matchers.h"
#include "toolkit/trellix/controls.h"

namespace velqor::trellix {

// GoogleTest finds this by the namespace of Result, so it must stay outside the unnamed namespace
// below; otherwise failures would not be printed in this form.
void PrintTo(const Result& box, std::ostream* out) {
  *out << fmt::format("{} by {} at ({}, {})", box.Width, box.Height, box.X, box.Y);
}

namespace {

using support::FailsWith;

Context within(const Result& parent) { return NewContext(800, 600).Within(parent); }

std::shared_ptr<BaseElement> box(std::string_view width, std::string_view height) {
  auto element = std::make_shared<BaseElement>();
  element->WithSize(width, height);
  return element;
}

TEST(BaseElement, PlacesItselfInItsParent) {
  const Context context = within({10, 20, 200, 100});
  EXPECT_EQ(BaseElement().Calculate(context), (Result{10, 20, 0, 0}));
  // Half of the parent's 200 is 100, and centring adds (200 - 100) / 2 = 50 to its X of 10.
  EXPECT_EQ(box("50%", "20")->WithXPos("center").Calculate(context), (Result{60, 20, 100, 20}));
  // The width comes off twice, once for the position and once for the anchor: 300 - 50 - 50 = 200.
  EXPECT_EQ(box("50", "0")->WithXPos("right").WithXAnchor("right").Calculate(NewContext(300, 0)).X, 200);
}

TEST(Container, ReportsEveryUnknownTextWithItsPlace) {
  const auto bad = box("wide", "1");
  bad->WithXAnchor("middle");
  Container container;
  container.WithPosition("0", "up").WithGap("wide").Add(box("1", "1")).Add(bad);
  // The container's own faults come before those of its children, which are counted from 0: the
  // bad box was added second and is child 1. Its second fault follows on a line of its own without
  // repeating the child.
  EXPECT_THAT(container.Validate(), FailsWith("container: y position: unknown position \"up\" (fell back to center)\n"
                                              "child 1: width: unknown size \"wide\" (fell back to auto)\n"
                                              "x anchor: unknown anchor \"middle\" (fell back to auto)"));
}

TEST(Container, FitsItsChildren) {
  const Context context = within({5, 6, 400, 300});
  Container row;
  EXPECT_EQ(row.Calculate(context), (Result{5, 6, 0, 0}));

  const auto flex = box("flex", "20");
  row.WithGap("10").Add(box("40", "20")).Add(box("60", "20")).Add(flex);
  // A flex child counts as 0 wide when the row measures itself: 40 + 60 and two gaps of 10 make
  // 120. Padding of 8 on each side then adds 16 both ways.
  EXPECT_EQ(row.Measure(context), (Dimensions{120, 20}));
  EXPECT_EQ(row.WithPaddingAll("8").Measure(context), (Dimensions{136, 36}));

  // 10% of the parent makes the row 200 wide; 10% of that leaves 160 inside.
  EXPECT_EQ(row.WithPadding("10%", "0").Calculate(context), (Result{5, 6, 200, 20}));
  // Of the 160 inside, the fixed children and the gaps take 120, which leaves 40 for the flex
  // child. It starts at 5 + 20 + 40 + 10 + 60 + 10 = 145.
  EXPECT_EQ(flex->GetResult(), (Result{145, 6, 40, 20}));

  row.WithDirection(Direction::Column).WithSize("300", "auto").WithPaddingAll("8");
  // Three heights of 20, two gaps of 10 and 16 of padding make 96; the fixed width of 300 already
  // includes its padding.
  EXPECT_EQ(row.Measure(context), (Dimensions{300, 96}));
}

TEST(Container, RemovesOneOccurrence) {
  const auto twice = box("1", "1"), other = box("2", "2");
  Container container;
  // The same element may be added twice, and only its first occurrence goes. Removing an element
  // that is no child changes nothing.
  container.Add(twice).Add(other).Add(twice).Remove(*twice).Remove(BaseElement());
  EXPECT_THAT(container.GetChildren(), testing::ElementsAre(other, twice));
}

TEST(Container, LeavesItsChildrenAloneInAnUnknownDirection) {
  const auto child = box("10", "10");
  Container container;
  // 7 lies outside the four directions. The container still gets its own size, but the child keeps
  // the empty result it began with.
  container.WithSize("50", "50").WithDirection(Direction{7}).Add(child).Calculate(NewContext(100, 100));
  EXPECT_EQ(container.GetResult(), (Result{0, 0, 50, 50}));
  EXPECT_EQ(child->GetResult(), Result{});
}

// A line that is 100 thick, of children that are 20 thick. It is described as a row, and tried as a column too.
struct Line {
  struct Child {
    std::string_view Length;
    std::string_view Position = "auto";
  };

  std::vector<Child> Children = {{"50"}, {"50"}, {"50"}};
  std::string_view Length = "300";
  std::string_view Gap = "0";
  std::string_view Along = "auto";
  std::string_view Across = "auto";
  bool Reversed = false;
  // Offsets from the start of the line, one for each child in the order of adding, which need not
  // be the order on the screen.
  std::vector<int> Starts;
  std::vector<int> Lengths;  // when they are of interest
  int CrossStart = 0;
  int Thickness = 20;
};

void buildRow(Container& row, const Line& line) {
  row.WithDirection(line.Reversed ? Direction::RowReverse : Direction::Row).WithSize(line.Length, "100");
  // The "7" and both "end" are decoys: they belong to settings that a row must not use. Were the
  // axes mixed up, the children would land elsewhere. buildColumn sets the same traps the other
  // way round.
  row.WithSpacing(line.Gap, "7").WithItemsAlign(line.Along, "end").WithAlign("end", line.Across);
  for (const auto& [length, position] : line.Children) {
    row.Add(box(length, "20")).GetChildren().back()->GetBase()->WithXPos(position);
  }
}

void buildColumn(Container& column, const Line& line) {
  column.WithDirection(line.Reversed ? Direction::ColumnReverse : Direction::Column).WithSize("100", line.Length);
  column.WithSpacing("7", line.Gap).WithItemsAlign("end", line.Along).WithAlign(line.Across, "end");
  for (const auto& [length, position] : line.Children) {
    // Positions are named by side, so they must turn with the line; "center" and "auto" mean the
    // same on both axes.
    const auto turned = position == "left" ? "top" : position == "right" ? "bottom" : position;
    column.Add(box("20", length)).GetChildren().back()->GetBase()->WithYPos(turned);
  }
}

TEST(Container, LaysOutRowsAndColumnsAlike) {
  // Three children of 50 leave 150 of 300 free. "center" puts 75 in front, "between" 75 between
  // neighbours, "around" 25 at either end and 50 between, and "evenly" 50 before each child with
  // none after the last. Reversing packs the line at its end but keeps the children's order, and
  // "end" then packs it at the start. Negative gaps count as 0 in a plain row. Flex children share
  // what is left by weight, the last taking the rounding: 100 splits into 33, 33 and 34. A child
  // with its own position takes no room from the others in a plain row: 0, then 50 + 10 = 60.
  const Line lines[] = {
      {.Along = "center", .Starts = {75, 125, 175}},
      {.Along = "between", .Starts = {0, 125, 250}},
      {.Along = "around", .Starts = {25, 125, 225}},
      {.Along = "evenly", .Starts = {50, 150, 250}},
      {.Along = "end", .Starts = {150, 200, 250}},
      {.Along = "right", .Starts = {0, 50, 100}},
      {.Children = {{"50"}}, .Along = "between", .Starts = {0}},
      {.Reversed = true, .Starts = {150, 200, 250}},
      {.Along = "end", .Reversed = true, .Starts = {0, 50, 100}},
      {.Gap = "-10", .Starts = {0, 50, 100}},

      {.Across = "center", .Starts = {0, 50, 100}, .CrossStart = 40},
      {.Across = "end", .Starts = {0, 50, 100}, .CrossStart = 80},
      {.Across = "bottom", .Starts = {0, 50, 100}},
      {.Across = "stretch", .Starts = {0, 50, 100}, .Thickness = 100},

      {.Children = {{"100"}, {"flex"}, {"flex-2"}},
       .Length = "400",
       .Starts = {0, 100, 200},
       .Lengths = {100, 100, 200}},
      {.Children = {{"flex"}, {"flex"}, {"flex"}}, .Length = "100", .Starts = {0, 33, 66}, .Lengths = {33, 33, 34}},
      {.Children = {{"320"}, {"flex"}}, .Along = "end", .Starts = {0, 320}, .Lengths = {320, 0}},
      {.Children = {{"50%"}, {"10"}}, .Gap = "5", .Starts = {0, 155}, .Lengths = {150, 10}},

      // Children with a position of their own switch the alignments off, except for stretching.
      {.Children = {{"50"}, {"100", "right"}, {"50"}},
       .Gap = "10",
       .Along = "end",
       .Across = "end",
       .Starts = {0, 200, 60}},
      {.Children = {{"50"}, {"100", "center"}}, .Across = "stretch", .Starts = {0, 100}, .Thickness = 100},
      {.Children = {{"50"}, {"100", "right"}, {"50"}}, .Gap = "10", .Reversed = true, .Starts = {80, 200, 140}},
      {.Children = {{"60", "center"}, {"100", "right"}, {"50"}},
       .Gap = "-10",
       .Reversed = true,
       .Starts = {120, 200, 70}},
  };
  for (const Line& line : lines) {
    // Names the failing case by its index in the table.
    SCOPED_TRACE(&line - lines);
    Container row, column;
    buildRow(row, line);
    buildColumn(column, line);
    // The two origins are mirrored and unlike, so that a forgotten offset or a swapped axis shows.
    // The parent is larger than the line, whose own size must decide.
    row.Calculate(within({1000, 2000, 500, 500}));
    column.Calculate(within({2000, 1000, 500, 500}));
    for (size_t i = 0; i < line.Children.size(); ++i) {
      const Result got = row.GetChildren()[i]->GetResult();
      // Without expected lengths the width is compared with itself, so such a case checks only the
      // other three numbers.
      const int length = line.Lengths.empty() ? got.Width : line.Lengths[i];
      EXPECT_EQ(got, (Result{1000 + line.Starts[i], 2000 + line.CrossStart, length, line.Thickness}));
      // The column must be the row's mirror image. In the "between" case the second child is 50 by
      // 20 at (1125, 2000) in the row, and 20 by 50 at (2000, 1125) in the column.
      EXPECT_EQ(column.GetChildren()[i]->GetResult(), (Result{got.Y, got.X, got.Height, got.Width}));
    }
  }
}

// The sanitizers judge the arithmetic.
TEST(Container, EndsWithSoundSizesForExtremeNumbers) {
  const std::string_view lengths[] = {"auto", "2147483647", "-2147483648", "2147483647%", "flex-2147483647"};
  for (int direction = 0; direction < 4; ++direction) {
    for (const int edge : {INT_MIN, -1, INT_MAX}) {
      for (const std::string_view space : lengths) {
        Container container;
        container.WithDirection(Direction{direction}).WithGap(space).WithPaddingAll(space).WithAlign("end", "center");
        container.WithItemsAlign("evenly", "end").WithAnchor("right+2147483647", "center-2147483647%");
        // The container is not emptied between the positions: the first layout has five children,
        // the second these and five more, so both kinds of position meet in one line.
        for (const std::string_view position : {"right+2147483647", "center"}) {
          for (const auto length : lengths) {
            container.Add(box(length, length)).GetChildren().back()->GetBase()->WithPosition(position, position);
          }
          container.Calculate(within({edge, edge, edge, edge}));
          for (const auto& child : container.GetChildren()) EXPECT_GE(child->GetResult().Width, 0);
        }
      }
    }
  }
}

TEST(Button, IsCoveredByItsLabel) {
  Button button("OK");
  button.WithSize("120", "30").WithPosition("left+10", "top+20").WithText("Cancel");
  EXPECT_EQ(button.Calculate(NewContext(800, 600)), (Result{10, 20, 120, 30}));
  // The label takes the button's whole rectangle, while the shape shares only its position and
  // keeps its own size, here none.
  EXPECT_EQ(button.GetLabel().GetResult(), (Result{10, 20, 120, 30}));
  EXPECT_EQ(button.GetShape().GetResult(), (Result{10, 20, 0, 0}));
  EXPECT_EQ(button.GetLabel().GetText(), "Cancel");
}

TEST(Button, ClicksWhenEnabledAndMayBeDestroyedByIt) {
  auto button = std::make_unique<Button>("OK");
  // A click without a handler must do nothing.
  button->HandleClick();

  std::string log;
  // The handler destroys the button that holds it and then still reads its captured word.
  // HandleClick must therefore keep the handler alive by itself during the call. Forty characters
  // are too many for the string's inner buffer, so the word lies on the heap, where a read after
  // its release can be noticed.
  button->WithOnClick([&, word = std::string(40, 'x')] {
    button.reset();
    log += word;
  });
  button->SetEnabled(false);
  button->HandleClick();
  ASSERT_EQ(log, "");

  button->SetEnabled(true);
  // Only disabling stops a click; a hidden button still passes it on.
  button->SetVisible(false);
  button->HandleClick();
  EXPECT_EQ(log, std::string(40, 'x'));
}

TEST(Label, MeasuresEachTextOnce) {
  struct : TextMeasurer {
    int Calls = 0;
    Dimensions MeasureText(std::string_view) override { return ++Calls, Dimensions{40, 16}; }
  } measurer;
  const Context context = NewContextWithMeasurer(300, 100, &measurer);

  Label label("Hello");
  EXPECT_EQ(label.WithPosition("center", "center").Calculate(context), (Result{130, 42, 40, 16}));
  // A context without a measurer gives no size, but it must not spoil the one already kept: the
  // next measuring takes its height of 16 from there, and the count stays at 1.
  EXPECT_EQ(label.Measure(NewContext(300, 100)), Dimensions{});
  EXPECT_EQ(label.WithSize("200", "auto").Measure(context), (Dimensions{200, 16}));
  EXPECT_EQ(measurer.Calls, 1);
  label.WithText("Bye").Measure(context);
  EXPECT_EQ(measurer.Calls, 2);
}

TEST(Panel, LaysOutAndShowsItsChildrenToVisitors) {
  struct : ElementVisitor, ChildrenVisitor {
    std::string Seen;
    void VisitBaseUIElement(BaseUIElement&) override { Seen += "base "; }
    void VisitButton(Button&) override { Seen += "button "; }
    void VisitLabel(Label&) override { Seen += "label "; }
    void VisitShape(Shape& shape) override { Seen += fmt::format("shape{} ", static_cast<int>(shape.GetShapeType())); }
    // A panel does not walk its children by itself when visited. AcceptChildren leads back to
    // VisitPanelChildren, which sends the visitor to each child.
    void VisitPanel(Panel& panel) override { panel.AcceptChildren(*this); }
    void VisitBaseUIElementChildren(BaseUIElement&) override {}
    void VisitPanelChildren(Panel& panel) override {
      for (const auto& child : panel.GetChildren()) child->Accept(*this);
    }
  } visitor;

  const auto button = std::make_shared<Button>("OK");
  button->WithSize("30", "10").SetVisible(false);
  Panel panel;
  panel.WithPaddingAll("2").Add(std::make_shared<BaseUIElement>(box("50", "20"))).Add(button);
  panel.Add(std::make_shared<Label>("a"))
      .Add(std::make_shared<Shape>(ShapeType{5}))
      .Add(std::make_shared<Shape>(ShapeType{2}));
  // The hidden button still takes its room: 50 + 30 and 4 of padding make 84. The label has no
  // measurer and the shapes have no size, so they add nothing.
  EXPECT_EQ(panel.Calculate(NewContext(800, 600)), (Result{0, 0, 84, 24}));
  panel.Accept(visitor);
  // The children come in the order of adding, hidden ones too. The unknown shape type 5 has become
  // 0.
  EXPECT_EQ(visitor.Seen, "base button label shape0 shape2 ");

  EXPECT_EQ(panel.Remove(*button).GetChildCount(), 4u);
  EXPECT_EQ(panel.Calculate(NewContext(800, 600)).Width, 54);
}

}  // namespace
}  // namespace velqor::trellix
