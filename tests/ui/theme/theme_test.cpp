#include "ui/theme/theme.h"

#include <gmock/gmock.h>

#include "base/text/text.h"
#include "support/images/images.h"
#include "support/matchers.h"
#include "ui/theme/line_breaks.h"

namespace velqor::ui::theme {
namespace {

using engine::Image;
using engine::Rect;
using engine::White;
using testing::ElementsAre;
using Lines = std::vector<std::string>;

class ThemeTest : public testing::Test {
 protected:
  int width(std::string_view text, int size = 16) const { return theme_->Measure(text, size).Width; }

  const std::unique_ptr<Theme> theme_ = support::Must(Load());
};

TEST_F(ThemeTest, KeepsOneFaceForEachSizeFromEightUp) {
  const auto smallest = theme_->Face(8);
  EXPECT_EQ(theme_->Face(-5), smallest);
  EXPECT_EQ(theme_->Face(7, Bold), theme_->Face(8, Bold));
  EXPECT_NE(theme_->Face(8, Bold), smallest);
  theme_->Close();
  EXPECT_NE(theme_->Face(8), smallest);
  EXPECT_EQ(theme_->Face(8)->Width("ab"), smallest->Width("ab"));
}

TEST_F(ThemeTest, MeasuresTextAsOneLine) {
  EXPECT_EQ(theme_->Measure("", 16), (engine::Size{0, 19}));
  EXPECT_EQ(theme_->Measure("設定", 12, Bold), (engine::Size{24, 14}));
  EXPECT_EQ(width(" a\t\r\n b\n"), width("a b"));
  EXPECT_GT(width("a  b"), width("a b"));
}

TEST_F(ThemeTest, Wraps) {
  const struct {
    std::string_view Text;
    int Width;
    Lines Expected;
  } cases[] = {
      {"word", 0, {}},
      {"", 100, {""}},
      {"one\r\n\r\n two\t", 100, {"one", "", "two"}},
      {"one\ttwo     three", width("one two"), {"one two", "three"}},
      {"one two", width("one two") - 1, {"one", "two"}},
      {"well-known", width("well-kno"), {"well-", "known"}},
      {"a 0000000 b", width("000"), {"a", "000", "000", "0 b"}},
      {"e\u0301e\u0301 x", 1, {"e\u0301", "e\u0301", "x"}},
      {"設定を開く。", 5 * 16, {"設定を開", "く。"}},
      {"\xE2\x82 \xFF", width("\xE2\x82"), {"\xE2\x82", "\xFF"}},
  };
  for (const auto& [text, room, expected] : cases) EXPECT_EQ(theme_->Wrap(text, room, 16), expected) << text;
}

TEST_F(ThemeTest, BreaksLinesThatBeginPartWayOrKeepTheirBlanks) {
  const auto face = theme_->Face(16);
  const int room = width("one two");
  EXPECT_THAT(BreakLines("one two", *face, {room, 10}), ElementsAre("one ", "two"));
  EXPECT_THAT(BreakLines("one two", *face, {room, room - 5}), ElementsAre("", "one two"));
  EXPECT_THAT(BreakLines(" one", *face, {room, room}), ElementsAre(" ", "one"));
  EXPECT_THAT(BreakLines("  one", *face, {room}), ElementsAre("one"));
  EXPECT_THAT(BreakLines("  one", *face, {.Width = room, .Verbatim = true}), ElementsAre("  one"));
  EXPECT_THAT(BreakLines("one two ", *face, {.Width = room, .Verbatim = true}), ElementsAre("one ", "two "));
}

// Measuring each line anew for each character would take minutes here.
TEST_F(ThemeTest, HandlesAHugeWordOnAHugeLine) {
  const std::string word(200'000, '0');
  const int half = width(word) / 2 + 20;
  EXPECT_EQ(text::Join(theme_->Wrap(word, half, 16), "").size(), word.size());
  EXPECT_NEAR(theme_->Truncate(word, half, 16).size(), 100'000, 5);
}

TEST_F(ThemeTest, Truncates) {
  const struct {
    std::string_view Text;
    int Width;
    std::string_view Expected;
  } cases[] = {
      {"one\n\ttwo", width("one two"), "one two"},
      {"Настройки", width("Наст..."), "Наст..."},
      {"Настройки", width("Наст...") - 1, "Нас..."},
      {"Settings", width("..."), "..."},
      {"Settings", width("...") - 1, ""},
  };
  for (const auto& [text, room, expected] : cases) EXPECT_EQ(theme_->Truncate(text, room, 16), expected);
}

TEST_F(ThemeTest, PlacesLines) {
  Image expected({200, 60}), aligned({200, 60}), wrapped({200, 60});
  theme_->Draw(expected, "HI", 50, 10, 16, White);
  EXPECT_EQ(expected.PaintedArea().Bottom, 10 + 15);
  theme_->Draw(expected, "HI", 50, 29, 16, White);

  theme_->DrawCentered(aligned, "HI", 30, 10, width("HI") + 41, 16, White);
  theme_->DrawRight(aligned, "HI", 0, 29, 50 + width("HI"), 16, White);
  EXPECT_EQ(aligned, expected);
  EXPECT_EQ(theme_->DrawWrapped(wrapped, "HI HI", 50, 10, width("HI"), 16, White), 38);
  EXPECT_EQ(wrapped, expected);
}

TEST_F(ThemeTest, ALabelShrinksThenWrapsThenIsCut) {
  constexpr std::string_view Caption = "Check for Updates";
  const struct {
    engine::Size Room;
    int Size;
    Lines Expected;
  } cases[] = {
      {{200, 30}, 16, {"Check for Updates"}},
      {{200, 17}, 14, {"Check for Updates"}},
      {{width(Caption, 13), 60}, 13, {"Check for Updates"}},
      {{90, 34}, 14, {"Check for", "Updates"}},
      {{width("Check f...", 12), 27}, 12, {"Check f..."}},
      {{200, 13}, 12, {}},
      {{0, 30}, 12, {}},
  };
  for (const auto& [room, size, lines] : cases) {
    const Rect inner = Rect::At({10, 10}, room);
    Image label({220, 80}), expected({220, 80});
    theme_->DrawLabel(label, Caption, inner.Inset(-6, -2), 16, White);
    const int lineHeight = theme_->LineHeight(size);
    int y = inner.Top + (room.Height - static_cast<int>(lines.size()) * lineHeight) / 2;
    for (const std::string& line : lines) {
      theme_->DrawCentered(engine::Canvas(expected).Clipped(inner), line, inner.Left, y, room.Width, size, White);
      y += lineHeight;
    }
    EXPECT_EQ(label, expected) << room.Width << " by " << room.Height;
  }
}

}  // namespace
}  // namespace velqor::ui::theme
