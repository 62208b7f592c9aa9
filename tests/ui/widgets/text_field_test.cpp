#include "ui/widgets/text_field.h"

#include "gestures.h"
#include "support/images/images.h"
#include "ui/widgets/palette.h"

namespace velqor::ui::widgets {
namespace {

using testing::ElementsAre;

class Field : public testing::Test {
 protected:
  TextField::Outcome update(const Input& input) { return field.Update(input, SharedTheme(), guard, "field"); }

  engine::Image drawn() const {
    engine::Image image({200, 40});
    field.Draw(image, SharedTheme());
    return image;
  }

  int caretX() const {
    const engine::Image image = drawn();
    for (int x = field.Rect.Left + 1; x < field.Rect.Right - 1; ++x) {
      if (image.At(x, 20) == ColorAccent) return x;
    }
    return -1;
  }

  std::vector<std::string> versions;
  ClickGuard guard;
  TextField field{
      .Rect = {10, 0, 160, 40}, .Focused = true, .OnChange = [this](auto text) { versions.push_back(text); }};
};

TEST_F(Field, EditsWholeCharacters) {
  update({.Chars = U"a\té\r\u0085🏁", .Keys = {Key::Left, Key::Backspace}});
  update({.Chars = U"日", .Keys = {Key::Delete, Key::Home, Key::Right, Key::Delete}});
  EXPECT_THAT(versions, ElementsAre("a", "aé", "aé🏁", "a🏁", "a日🏁", "a日", "a"));
}

TEST_F(Field, ReportsKeysThatEditNothing) {
  EXPECT_TRUE(update({.Keys = {Key::Backspace}}).Changed);
  EXPECT_TRUE(update({.Keys = {Key::Delete}}).Changed);
  EXPECT_FALSE(update({.Keys = {Key::Up}}).Changed);
  EXPECT_TRUE(update({.Keys = {Key::KeypadEnter}}).Submitted);
  EXPECT_THAT(versions, ElementsAre());
}

TEST_F(Field, StopsTypingAtItsLimit) {
  std::string text;
  for (int i = 0; i < 4095; ++i) text += "é";
  field.SetTextSilent(text);
  update({.Chars = U"xyz"});
  EXPECT_FALSE(update({.Chars = U"!"}).Changed);
  EXPECT_THAT(versions, ElementsAre(text + "x"));
}

TEST_F(Field, PutsTheCaretAtTheNearerSideOfAGlyph) {
  // An "m" is 15.6 pixels wide, and the text begins at 22.
  for (const auto& [x, text] : {std::pair(10, "|mm"), {29, "|mm"}, {30, "m|m"}, {45, "m|m"}, {46, "mm|"}}) {
    field.SetTextSilent("mm");
    update(PressAt(x, 20));
    update({.Chars = U"|"});
    EXPECT_EQ(field.Text, text) << x;
  }
}

TEST_F(Field, KeepsItsCaretForTheSameTextAndSurvivesAnAssignedOne) {
  field.SetText("abc");
  update({.Keys = {Key::Left, Key::Left}});
  field.SetTextSilent("abc");
  update({.Chars = U"x"});
  field.Text = "日本";
  update({.Chars = U"x"});
  field.Text = "";
  update({.Chars = U"x"});
  EXPECT_THAT(versions, ElementsAre("abc", "axbc", "日x本", "x"));
}

TEST_F(Field, ScrollsToKeepTheCaretInsideAndNoRoomAfterTheText) {
  constexpr int Leftmost = 22, Rightmost = 147;
  field.SetTextSilent(std::string(40, 'm'));
  EXPECT_EQ(caretX(), Rightmost);
  update({.Keys = {Key::Backspace, Key::Backspace}});
  EXPECT_EQ(caretX(), Rightmost);
  update({.Keys = {Key::Left}});
  EXPECT_NEAR(caretX(), Rightmost - 15.6, 1);
  update(PressAt(Rightmost, 20));
  EXPECT_EQ(caretX(), Rightmost);
  update({.Keys = {Key::Home}});
  EXPECT_EQ(caretX(), Leftmost);
}

TEST_F(Field, ShowsItsPlaceholderOnlyWithoutTheFocus) {
  const engine::Image focused = drawn();
  field.Placeholder = "Filter";
  EXPECT_EQ(drawn(), focused);

  EXPECT_TRUE(update(PressAt(0, 0)).Changed);
  EXPECT_FALSE(update({.Chars = U"a"}).Changed);
  const engine::Image hinted = drawn();
  field.Placeholder = "";
  EXPECT_NE(drawn(), hinted);
}

}  // namespace
}  // namespace velqor::ui::widgets
