/*
 * Feeds the document view with input that is as large and as awkward as the size limits allow, and
 * fails if any of it takes too long to open. The helpers build text that nests deeply, repeats one
 * fragment or spans huge tables. Each case then goes through expectOpens(), which parses, lays
 * out, draws and scrolls it under one clock.
 */
#include <chrono>
#include <functional>

#include "fixtures.h"
#include "support/matchers.h"
#include "ui/documents/ini_text.h"
#include "ui/documents/readme.h"
#include "ui/documents/view.h"

namespace velqor::ui::documents {
namespace {

constexpr size_t LargestReadme = 128 * 1024;
constexpr size_t LargestINI = 1024 * 1024;

// Wide enough for a busy machine and its sanitizers; work that grows with the square of these sizes takes longer still.
constexpr auto Patience = std::chrono::seconds(10);

// Takes a function rather than finished blocks, so that parsing counts towards the time as well.
void expectOpens(std::string_view name, const std::function<Blocks()>& parse) {
  const auto start = std::chrono::steady_clock::now();
  engine::Image image({792, 538});
  ReadmeView view(parse());
  widgets::ClickGuard guard;
  view.Draw(image, TestTheme(), image.Bounds());
  // Jumps to the end, so that the second drawing covers the bottom of the document and not just
  // its top.
  view.Update(TestTheme(), image.Bounds(), {.Keys = {engine::Key::End}}, guard);
  view.Draw(image, TestTheme(), image.Bounds());
  EXPECT_LT(std::chrono::steady_clock::now() - start, Patience) << name;
}

// `start`, and then `piece` up to the limit.
std::string filled(std::string start, std::string_view piece) {
  // The division rounds down, so the limit is never passed: "a " with a piece of 9 bytes gives
  // 14,563 pieces and 131,069 bytes. A start longer than the limit would wrap around.
  return start + Repeat(piece, (LargestReadme - start.size()) / piece.size());
}

std::string nested(std::string_view open, std::string_view close) {
  // One byte is set aside for the "a" in the middle. A pair of stars gives a depth of 65,535 and
  // 131,071 bytes.
  const size_t depth = (LargestReadme - 1) / (open.size() + close.size());
  return Repeat(open, depth) + "a" + Repeat(close, depth);
}

std::string tableHead(size_t columns) { return Repeat("|a", columns) + "\n" + Repeat("|-", columns) + "\n"; }

// Each line opens another 96 lists within those of the line before.
std::string deepLists() {
  std::string text;
  // A tab reaches four columns and "- " takes two, so 48 tabs match the 96 markers of one line.
  // The 45 lines nest 4,320 lists in 56,250 bytes.
  for (size_t line = 0; line < 45; ++line) text += Repeat("\t", 48 * line) + Repeat("- ", 96) + "a\n";
  return text;
}

TEST(Hostile, AnyReadmeOpens) {
  const std::pair<std::string_view, std::string> cases[] = {
      {"quotes", nested(">", "")},
      {"quotes with lazy lines", filled(Repeat(">", 60'000), "a\n")},
      {"lists in quotes", nested("> - 1. ", "")},
      {"lists, then empty lines", filled(deepLists(), "\n")},
      {"items", filled("", "- a\n")},
      {"emphasis", nested("*a **a ", " a** a*")},
      {"stars", nested("*", "*")},
      {"unmatched emphasis", filled("", "*a_ ")},
      {"alternating styles", filled("", "*a*b")},
      {"brackets", nested("[", "]")},
      {"images", nested("![", "](u)")},
      {"unclosed links", filled("", "[a](<b")},
      {"references", filled("[a]: " + Repeat("u", 60'000) + "\n\n", "[a] ")},
      {"unclosed HTML", filled("a ", "<!--<?<a ")},
      {"one word", filled("", "W")},
      {"one cluster", filled("a", "\u0301")},
      {"flags", filled("", "\U0001F1E9")},
      {"tabs", filled("```\n", "\t")},
      {"columns", tableHead(32'000)},
      {"rows", filled(tableHead(1), "a\n")},
      {"cells", filled(tableHead(300), Repeat("|", 301) + "\n")},
      {"padded rows", tableHead(360) + Repeat("a\n", 360)},
      {"padded tables", filled("", tableHead(725) + Repeat("a\n", 725) + "\n")},
      {"a word in a sliver of a column", filled(tableHead(700), "W")},
  };
  for (const auto& [name, markdown] : cases) {
    ASSERT_LE(markdown.size(), LargestReadme) << name;
    expectOpens(name, [&] { return ParseReadme(markdown); });
  }
}

TEST(Hostile, AnyTwoINIsAreCompared) {
  const auto file = [](std::string_view piece) { return Repeat(piece, LargestINI / piece.size()); };
  // With its ending each line has 1,025 bytes, so 1,023 of them fit into the limit. Every line
  // differs from every line of the other file, which leaves no common start or end to set aside.
  const std::string longLine = Repeat("x", 1023);
  expectOpens("most lines", [&] { return INIComparison(file("\n"), file("key=1\n")); });
  expectOpens("longest lines", [&] { return INIComparison(file("x"), file("x y\t")); });
  expectOpens("largest table", [&] { return INIComparison(file(longLine + "a\n"), file(longLine + "b\n")); });
}

}  // namespace
}  // namespace velqor::ui::documents
