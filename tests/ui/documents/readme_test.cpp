/*
 * Checks which blocks and styled spans a README is parsed into. The two describe() overloads turn
 * the result into a compact notation, one for a run of spans and one for a whole block with its
 * indent, marker, size and table, and a case compares that notation with the expected string.
 * Properties that have their usual value are left out, so plain text describes itself.
 */
#include "ui/documents/readme.h"

#include "base/text/text.h"
#include "fixtures.h"
#include "support/matchers.h"

namespace velqor::ui::documents {
namespace {

// Bold is *starred*, ColorInfo in [brackets] and ColorTextSecondary in {braces}.
std::string describe(const Spans& spans) {
  std::string all;
  for (const ReadmeSpan& span : spans) {
    // Stars go on first and so end up innermost: a bold link reads [*e*].
    std::string text = span.Style.Bold ? "*" + span.Text + "*" : span.Text;
    if (span.Style.Ink == widgets::ColorInfo) text = "[" + text + "]";
    if (span.Style.Ink == widgets::ColorTextSecondary) text = "{" + text + "}";
    all += text;
  }
  return all;
}

std::string describe(const ReadmeBlock& block) {
  std::string text;
  if (block.Indent != 0) text += fmt::format("{} ", block.Indent);
  if (block.Quote) text += "quote ";
  if (!block.Marker.empty()) text += block.Marker + " ";
  if (block.Size != BodySize) text += fmt::format("{}px ", block.Size);
  if (block.Code) text += "code ";
  if (block.Rule) text += "rule";
  if (block.Table) {
    // Uses the alignment as an index, which relies on left, centre and right having the values 0,
    // 1 and 2.
    for (const Alignment alignment : block.Table->Alignments) text += "LCR"[static_cast<int>(alignment)];
    for (const ReadmeTable::Row& row : block.Table->Rows) {
      text += " ";
      for (const Spans& cell : row) text += "(" + describe(cell) + ")";
    }
  }
  return text + describe(block.Spans);
}

TEST(Readme, BecomesBlocks) {
  // Lists indent by 28 and quotes by 18, so a quote in a list stands at 46. Only the first block
  // of an item carries the marker, and an ordered list counts on from its first number, whatever
  // the later ones say. Of 500 line feeds in code, 101 remain.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"# One\nTwo\n===\n###### Six", "23px *One* | 23px *Two* | 13px *Six*"},
      {"soft\r\nbreak  \nhard\\\nagain\ttab", "soft break\nhard\nagain    tab"},
      {"&amp; &#65; \\*a\\* <b>x</b> ~~y~~ www.example.com", "& A *a* x ~~y~~ www.example.com"},
      {"_a_ **b `c`** [d *e*](u) <http://f> ![g [h](u)](u)", "*a* *b *[*c*] [d ][*e*] [http://f] {g }[h]"},
      {"<div>\nhidden\n</div>\n\n[label]: /u\n\n---\n[label]", "rule | [label]"},
      {"3) a\n3) b\n\n   more\n   - c\n9) d", "28 3. a | 28 4. b | 28 more | 56 • c | 28 5. d"},
      {"- > a\n  >\n  > b\n\n> > c\n\nd", "46 quote • a | 46 quote b | 36 quote c | d"},
      {"```ini\n  a\n\n\tb\n```\n\n    c\n\n```\n```", "14px code [  a\n\n    b] | 14px code [c] | 14px code "},
      {"```\na" + Repeat("\n", 500) + "b", "14px code [a" + Repeat("\n", 101) + "b]"},
      {"| a | b | c | d |\n|--|:-|:-:|-:|\n| `\\|` | 2 |", "LLCR (*a*)(*b*)(*c*)(*d*) ([|])(2)()()"},
      {"- | a |\n  | - |", "28 • L (*a*)"},
  };
  for (const auto& [markdown, expected] : cases) {
    std::vector<std::string> blocks;
    for (const ReadmeBlock& block : ParseReadme(markdown)) blocks.push_back(describe(block));
    EXPECT_EQ(text::Join(blocks, " | "), expected) << markdown;
  }
}

TEST(Readme, KeepsEveryTableThatIsWrittenOutButNotOnePaddedToExcess) {
  const std::string head = Repeat("|a", 400) + "\n" + Repeat("|-", 400) + "\n";
  // A row of 401 bars spells out 400 empty cells, so these 128,000 cells are all in the text.
  EXPECT_TRUE(ParseReadme(head + Repeat(Repeat("|", 401) + "\n", 320)).at(0).Table);
  // Here each row writes one cell and leaves 399 to be filled in, 160,000 in all for a few
  // kilobytes of text. Such a table is not built.
  EXPECT_FALSE(ParseReadme(head + Repeat("a\n", 400)).at(0).Table);
}

}  // namespace
}  // namespace velqor::ui::documents
