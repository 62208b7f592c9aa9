#include <functional>

#include "gestures.h"
#include "support/images/images.h"
#include "ui/widgets/button.h"
#include "ui/widgets/click_guard.h"
#include "ui/widgets/combo_box.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/scrollbar.h"
#include "ui/widgets/selectable_list.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/toggle.h"

namespace velqor::ui::widgets {
namespace {

using engine::Rect;
using testing::ElementsAre;

constexpr Rect Box{10, 10, 110, 40};

TEST(Button, ClicksOnAReleaseInsideAfterAPressInside) {
  const std::pair<std::vector<Input>, int> cases[] = {
      {{PressAt(20, 20), ReleaseAt(20, 20), ReleaseAt(20, 20)}, 1},
      {{PressAt(20, 20), HoldAt(0, 0), HoldAt(20, 20), ReleaseAt(20, 20)}, 1},
      {{{.MouseX = 20, .MouseY = 20, .MouseJustDown = true, .MouseJustUp = true}}, 1},
      {{PressAt(20, 20), ReleaseAt(110, 20), ReleaseAt(20, 20)}, 0},
      {{PressAt(0, 0), HoldAt(20, 20), ReleaseAt(20, 20)}, 0},
  };
  for (const auto& [inputs, expected] : cases) {
    int actions = 0, clicks = 0;
    Button button{.OnClick = [&] { ++actions; }, .Rect = Box};
    for (const Input& input : inputs) clicks += button.Update(input).Clicked;
    EXPECT_EQ(actions, expected);
    EXPECT_EQ(clicks, expected);
  }
}

TEST(Button, IsDisarmedByDisablingButNotByHiding) {
  Button button{.Rect = Box};
  button.Update(PressAt(20, 20));
  button.Visible = false;
  EXPECT_FALSE(button.Update(ReleaseAt(20, 20)).Clicked);
  button.Visible = true;
  EXPECT_TRUE(button.Update(ReleaseAt(20, 20)).Clicked);

  button.Update(PressAt(20, 20));
  button.Disabled = true;
  EXPECT_TRUE(button.Update(HoldAt(20, 20)).Changed);
  button.Disabled = false;
  EXPECT_FALSE(button.Update(ReleaseAt(20, 20)).Clicked);
}

TEST(Button, ReportsEachChangeOfItsLookOnce) {
  Button button{.Rect = Box};
  Input input;
  const std::function<void()> changes[] = {[] {}, [&] { button.SetText("a"); }, [&] { button.Icon = IconInfo; },
                                           [&] { button.Style = ButtonQuiet; }, [&] { input = PointAt(20, 20); }};
  for (const auto& change : changes) {
    change();
    EXPECT_TRUE(button.Update(input).Changed);
    EXPECT_FALSE(button.Update(input).Changed);
  }
}

TEST(Button, ShowsItsStateAndItsTooltip) {
  Button button{.Text = "Help", .Icon = IconInfo, .Rect = Box.Moved({0, 40})};
  const std::tuple<Input, engine::Color, bool> cases[] = {
      {PointAt(0, 0), ColorAccent, false},
      {PointAt(20, 60), ColorAccentHover, true},
      {HoldAt(20, 60), ColorAccentPressed, true},
  };
  for (const auto& [input, fill, tooltip] : cases) {
    engine::Image image({120, 90});
    button.Update(input);
    button.Draw(image, SharedTheme());
    button.DrawTooltip(image, SharedTheme());
    EXPECT_EQ(image.At(11, 51), fill);
    EXPECT_EQ(image.PaintedArea() != button.Rect, tooltip);
  }
}

// A press on Box at `second` after one at `first` that a control there acted on.
struct SecondClick {
  uint32_t First, Second;
  bool WindowsSaysDouble = false;
  int X = 20;
  bool Refused = true;  // on another control
};

TEST(ClickGuard, RefusesAnotherControlTheSecondClickOfADoubleClickByTheTimesOfTheMessages) {
  const SecondClick cases[] = {
      {.First = 1000, .Second = 1499},
      {.First = 1000, .Second = 1500, .Refused = false},
      {.First = 1000, .Second = 9000, .WindowsSaysDouble = true},
      {.First = 0xFFFFFF00, .Second = 223},                         // the system's clock went round in between
      {.First = 1000, .Second = 1100, .X = 120, .Refused = false},  // beside the first control
  };
  for (const SecondClick& click : cases) {
    SCOPED_TRACE(testing::Message() << click.First << " " << click.Second << " at " << click.X);
    const auto press = [](uint32_t time, int x, bool double_) {
      Input input = PressAt(x, 20);
      input.PressTime = window::InputTime(time);
      input.DoubleClick = double_;
      return input;
    };
    ClickGuard guard;
    guard.Press(press(click.First, 20, false), std::chrono::milliseconds(500));
    ASSERT_TRUE(guard.Allows("first", Box));
    guard.Press(press(click.Second, click.X, click.WindowsSaysDouble), std::chrono::milliseconds(500));
    EXPECT_EQ(guard.Allows("other", Box), !click.Refused);

    // One that was refused counts as the first control's, so a third click in time is refused as well.
    if (!click.Refused) continue;
    guard.Press(press(click.Second + 100, click.X, false), std::chrono::milliseconds(500));
    EXPECT_FALSE(guard.Allows("third", Box));
  }
}

TEST(ClickGuard, BeginsNoDoubleClickWithAClickThatOnlySelects) {
  const auto pressAt = [](uint32_t time) {
    Input input = PressAt(20, 20);
    input.PressTime = window::InputTime(time);
    return input;
  };
  ClickGuard guard;
  guard.Press(pressAt(1000), std::chrono::milliseconds(500));
  ASSERT_TRUE(guard.AllowsSelecting("row"));
  guard.Press(pressAt(1100), std::chrono::milliseconds(500));
  EXPECT_TRUE(guard.Allows("button", Box));
  guard.Press(pressAt(1200), std::chrono::milliseconds(500));
  EXPECT_FALSE(guard.AllowsSelecting("row")) << "but it is refused as the second click of one that acted";
}

// A key that closed what stood at Box at `Key`, then a press at `Press` on a control that it bared.
struct PressAfterAKey {
  uint32_t Key, Press;
  int X = 20;
  bool Refused = true;
};

TEST(ClickGuard, CountsAKeyThatClosedSomethingAsAPressWhereItStood) {
  const PressAfterAKey cases[] = {
      {.Key = 1000, .Press = 1000},
      {.Key = 1000, .Press = 1250},
      {.Key = 1000, .Press = 1500, .Refused = false},
      {.Key = 1000, .Press = 1100, .X = 120, .Refused = false},  // beside it
  };
  for (const PressAfterAKey& click : cases) {
    SCOPED_TRACE(testing::Message() << click.Key << " " << click.Press << " at " << click.X);
    ClickGuard guard;
    guard.Answered({.Keys = {Key::Escape}, .KeyTime = window::InputTime(click.Key)}, "alert", Box);
    Input press = PressAt(click.X, 20);
    press.PressTime = window::InputTime(click.Press);
    guard.Press(press, std::chrono::milliseconds(500));
    EXPECT_EQ(guard.Allows("install", Box), !click.Refused);
  }
}

// The first click of a double click lands on a control that takes it without acting elsewhere, and the second on a
// button that stood under the same point all along, or that the first click bared.
TEST(ClickGuard, HearsOfEveryPressThatADropDownAToggleAFieldOrAScrollbarTakes) {
  const Rect under{10, 40, 110, 70};  // the drop-down's first option
  const auto at = [](Input input, uint32_t time) {
    input.PressTime = window::InputTime(time);
    return input;
  };
  const std::function<void(ClickGuard&)> firstClicks[] = {
      [&](ClickGuard& guard) {
        ComboBox combo{.Rect = Box, .Options = {{"ja", "Japanese"}}, .Open = true};
        guard.Press(at(PressAt(20, 50), 1000), std::chrono::milliseconds(500));
        combo.Update(at(PressAt(20, 50), 1000), guard, "language");
        ASSERT_EQ(combo.Value, "ja");
      },
      [&](ClickGuard& guard) {
        Toggle toggle{.Rect = under};
        guard.Press(at(PressAt(20, 50), 1000), std::chrono::milliseconds(500));
        toggle.Update(at(PressAt(20, 50), 1000), guard, "switch");
        toggle.Update(ReleaseAt(20, 50), guard, "switch");
        ASSERT_TRUE(toggle.On);
      },
      [&](ClickGuard& guard) {
        TextField field{.Rect = under};
        guard.Press(at(PressAt(20, 50), 1000), std::chrono::milliseconds(500));
        field.Update(at(PressAt(20, 50), 1000), SharedTheme(), guard, "name");
        ASSERT_TRUE(field.Focused);
      },
      [&](ClickGuard& guard) {
        ScrollbarDrag drag;
        guard.Press(at(PressAt(20, 50), 1000), std::chrono::milliseconds(500));
        ASSERT_TRUE(drag.Update(at(PressAt(20, 50), 1000), Scrollbar(under, 10, 100, 5), 0, guard, "list").Active);
      },
  };
  for (const auto& firstClick : firstClicks) {
    SCOPED_TRACE(&firstClick - firstClicks);
    ClickGuard guard;
    firstClick(guard);
    int clicks = 0;
    Button beta{.OnClick = [&] { ++clicks; }, .Rect = under};
    guard.Press(at(PressAt(20, 50), 1150), std::chrono::milliseconds(500));
    beta.Update(PressAt(20, 50), guard, "Beta");
    beta.Update(ReleaseAt(20, 50), guard, "Beta");
    EXPECT_EQ(clicks, 0);
  }
}

TEST(ComboBox, OpensChoosesAndCloses) {
  std::vector<std::string> chosen;
  ComboBox combo{.Rect = Box,
                 .Options = {{"en", "English"}, {"ru", "Русский"}},
                 .Value = "en",
                 .OnChange = [&](const std::string& value) { chosen.push_back(value); }};
  const Input onBox = PressAt(20, 39), onFirst = PressAt(20, 69), onSecond = PressAt(20, 70);
  const Input escape{.Keys = {Key::Escape}};
  const struct {
    Input Given;
    bool Changed, Open;
  } steps[] = {
      {escape, false, false},          {onSecond, false, false}, {onBox, true, true},   {PointAt(20, 70), false, true},
      {onFirst, true, false},          {onBox, true, true},      {escape, true, false}, {onBox, true, true},
      {PressAt(20, 100), true, false}, {onBox, true, true},      {onBox, true, false},  {onBox, true, true},
      {onSecond, true, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(&step - steps);
    ClickGuard guard;
    EXPECT_EQ(combo.Update(step.Given, guard, "combo"), step.Changed);
    EXPECT_EQ(combo.Open, step.Open);
    EXPECT_EQ(combo.Hovered(onSecond), step.Open);
  }
  EXPECT_THAT(chosen, ElementsAre("ru"));
}

TEST(Toggle, FlipsOnlyWhenEnabledAndReleasedInside) {
  std::vector<bool> reported;
  Toggle toggle{.Rect = Box, .OnChange = [&](bool on) { reported.push_back(on); }};
  ClickGuard guard;
  const auto click = [&](int releaseX) {
    return toggle.Update(PressAt(20, 20), guard, "toggle"), toggle.Update(ReleaseAt(releaseX, 20), guard, "toggle");
  };
  EXPECT_FALSE(click(0));
  EXPECT_TRUE(click(20));
  toggle.Disabled = true;
  EXPECT_FALSE(click(20));
  EXPECT_TRUE(toggle.On);
  EXPECT_THAT(reported, ElementsAre(true));
}

TEST(Toggle, DoesNotStayLitWhenThePointerLeftWhileItWasDisabled) {
  Toggle toggle{.Rect = Box};
  ClickGuard guard;
  toggle.Update(PointAt(20, 20), guard, "toggle");
  toggle.Disabled = true;
  toggle.Update({}, guard, "toggle");
  toggle.Disabled = false;
  toggle.Update({}, guard, "toggle");

  engine::Image used({120, 50}), fresh({120, 50});
  toggle.Draw(used);
  Toggle{.Rect = Box}.Draw(fresh);
  EXPECT_EQ(used, fresh);
}

TEST(SelectableList, SelectsOnThePressAndByKeysFromAnywhere) {
  std::vector<int> reported;
  SelectableList list{.Rect = {0, 10, 100, 110}, .ItemCount = 10, .OnSelect = [&](int i) { reported.push_back(i); }};
  EXPECT_FALSE(list.Update({}));
  EXPECT_EQ(list.SelectedIndex(), NoRow);

  EXPECT_TRUE(list.Update(PointAt(5, 40)));
  EXPECT_FALSE(list.Update(PointAt(6, 41)));
  EXPECT_TRUE(list.Update({.MouseX = 5, .MouseY = 40, .WheelY = -1}));
  EXPECT_EQ(list.HoveredIndex(), 4);
  EXPECT_TRUE(list.Update(PressAt(5, 40)));
  EXPECT_TRUE(list.Update({.Keys = {Key::Down, Key::End, Key::Down}}));
  EXPECT_EQ(list.HoveredIndex(), NoRow);
  EXPECT_EQ(list.Selected, 9);
  EXPECT_THAT(reported, ElementsAre(4, 5, 9));
}

// A turn of the wheel and a press in one moment: the press selects the row that the last drawing showed under it.
TEST(SelectableList, JudgesAPressByTheRowsAsTheyWereLastDrawn) {
  SelectableList list{.Rect = {0, 10, 100, 110}, .ItemCount = 10};
  engine::Image picture({100, 120});
  list.Update({});
  list.Draw(picture);
  list.Update({.MouseX = 5, .MouseY = 40, .WheelY = -1});
  ASSERT_GT(list.ScrollOffset(), 0);
  list.Update(PressAt(5, 40));
  EXPECT_EQ(list.Selected, 1);
  EXPECT_EQ(list.ScrollOffset(), 0);
}

TEST(SelectableList, ScrollsBackToItsSelectionWhenTheCountChanges) {
  SelectableList list{.Rect = {0, 10, 100, 110}, .ItemCount = 100};
  const auto offsetAfter = [&](int count) {
    list.Update({});
    list.SetScrollOffset(500);
    list.SetItemCount(count);
    list.Update({});
    return list.ScrollOffset();
  };
  EXPECT_EQ(offsetAfter(100), 500);
  EXPECT_EQ(offsetAfter(99), 0);
  list.SetSelectedIndex(5);
  EXPECT_EQ(offsetAfter(98), 120);
  EXPECT_EQ(offsetAfter(3), 0);
  EXPECT_EQ(list.Selected, 2);
}

// Gives a new widget the inputs, the last of which must run the callback that destroys it.
template <class Widget>
void expectToSurvive(Widget prototype, auto callback, std::initializer_list<Input> inputs, auto&&... more) {
  auto widget = std::make_unique<Widget>(std::move(prototype));
  std::string log;
  (*widget).*callback = [&, captured = std::string(40, 'x')](const auto&... arguments) {
    widget.reset();
    log = captured + testing::PrintToString(std::tuple(arguments...));
  };
  for (const Input& input : inputs) widget->Update(input, more...);
  EXPECT_THAT(log, testing::StartsWith("xxxx"));
}

TEST(Widgets, MayBeDestroyedByTheirCallbacks) {
  const Input press = PressAt(20, 20), release = ReleaseAt(20, 20);
  ClickGuard guard;
  expectToSurvive(Button{.Rect = Box}, &Button::OnClick, {press, release});
  expectToSurvive(Toggle{.Rect = Box}, &Toggle::OnChange, {press, release}, guard, "toggle");
  expectToSurvive(ComboBox{.Rect = Box, .Options = {{"a", "A"}}}, &ComboBox::OnChange, {press, PressAt(20, 50)}, guard,
                  "combo");
  expectToSurvive(SelectableList{.Rect = Box, .ItemCount = 3}, &SelectableList::OnSelect,
                  {{.Keys = {Key::Down, Key::End}}});
  expectToSurvive(TextField{.Rect = Box}, &TextField::OnChange, {press, {.Chars = U"ab"}}, SharedTheme(), guard,
                  "field");
}

}  // namespace
}  // namespace velqor::ui::widgets
