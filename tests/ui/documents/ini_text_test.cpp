/*
 * Checks how the bytes of an INI file become lines of text, and how two such files are compared.
 * Both INIPreview() and INIComparison() return blocks, which shown() flattens into one string, so
 * that a case is just input and expected text.
 */
#include "ui/documents/ini_text.h"

#include "fixtures.h"
#include "support/matchers.h"

namespace velqor::ui::documents {
namespace {

using namespace std::string_literals;
using namespace testing;
using namespace widgets;

// Each line is followed by a line feed.
std::string shown(const Blocks& blocks) {
  std::string text;
  // Reads the first block without asking whether there is one, so even an empty file must yield a
  // block.
  for (const ReadmeSpan& span : blocks.at(0).Spans) text += span.Text + "\n";
  return text;
}

TEST(INIText, IsDecodedIntoLines) {
  // A run of bad bytes becomes one replacement character. In the last UTF-16 case half a surrogate
  // pair and a leftover byte give one each. Tabs stop at every fourth character, not byte.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"\xEF\xBB\xBF", ""},
      {"\n", "\n"},
      {"a\r\nb\rc\n\rd\n", "a\nb\nc\n\nd\n"},
      {"a\n\n", "a\n\n"},
      {"\xEF\xBB\xBFx\xFF\xFE\x80y", "x\uFFFDy\n"},
      {"\xFF\xFEx\0\r\0\n\0\x3D\xD8\x97\xDE"s, "x\n\U0001F697\n"},
      {"\xFE\xFF\0x\xD8\x3Dz"s, "x\uFFFD\uFFFD\n"},
      {"\ta\näöü\tb\t\tc\n1234\td", "    a\näöü b       c\n1234    d\n"},
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(shown(INIPreview(bytes)), expected);
}

TEST(INIText, IsComparedLineByLine) {
  const std::array<std::string, 3> cases[] = {
      {"\xFF\xFEx\0\r\0\n\0y\0"s, "x\ny\n", "  x\n  y\n"},
      {"", "a\n\tb", "+ a\n+     b\n"},
      {"a\nb", "", "- a\n- b\n"},
      {"a\nb=1\nc", "a\nb=2\nc", "  a\n- b=1\n+ b=2\n  c\n"},
      {"a\na", "a\na\na", "  a\n  a\n+ a\n"},
      {"a\nb", "b\na", "- a\n  b\n+ a\n"},
      {"x\na\nb\nc\ny", "c\nz\na\nb", "- x\n+ c\n+ z\n  a\n  b\n- c\n- y\n"},
  };
  for (const auto& [installed, catalog, expected] : cases) {
    EXPECT_EQ(shown(INIComparison(installed, catalog)), expected);
  }
  const auto inked = [](engine::Color ink) { return Field(&ReadmeSpan::Style, ReadmeStyle{ink}); };
  EXPECT_THAT(INIComparison("a\nb", "a\nc").at(0).Spans,
              ElementsAre(inked(ColorText), inked(ColorDanger), inked(ColorSuccess)));
}

TEST(INIText, CommonLinesAreSoughtOnlyAmongAMillionPairs) {
  const auto file = [](std::string_view changed, size_t lines) {
    // The 2,000 equal lines at either end must not count. Between them 1,023 by 1,023 lines make
    // 1,046,529 pairs, which are searched. One more line makes 1,047,552, and then everything is
    // removed and added, "same" included.
    return Repeat("head\n", 2000) + Repeat(changed, lines - 2) + "same\n" + Repeat(changed, 1) + Repeat("tail\n", 2000);
  };
  EXPECT_TRUE(shown(INIComparison(file("a\n", 1023), file("b\n", 1023))).contains("+ b\n  same\n- a\n+ b\n  tail"));
  EXPECT_TRUE(shown(INIComparison(file("a\n", 1024), file("b\n", 1023))).contains("- same\n- a\n+ b\n"));
}

}  // namespace
}  // namespace velqor::ui::documents
