/*
 * Decodes the bytes of INI files and turns them into code documents: one file in a single colour,
 * or two files as a line diff. Both ways decode first, split the text into lines and gather these
 * into spans, which CodeDocument takes over. The lines are views into the decoded strings, so
 * those strings must live until the last line has been added; the spans hold their own text.
 */
#include "ui/documents/ini_text.h"

#include <string>
#include <utility>

#include "base/text/utf8.h"
#include "ui/documents/diff.h"

namespace velqor::ui::documents {
namespace {

using namespace widgets;

constexpr size_t TabWidth = 4;

std::string decode(std::string_view bytes) {
  const bool bigEndian = bytes.starts_with("\xFE\xFF");
  if (!bigEndian && !bytes.starts_with("\xFF\xFE")) return text::ToValidUTF8(text::TrimBOM(bytes));

  std::string units(bytes.substr(2));
  // Starting at 1 keeps both indexes in range and leaves an odd last byte where it is.
  for (size_t at = 1; bigEndian && at < units.size(); at += 2) std::swap(units[at - 1], units[at]);
  std::string decoded = text::FromUTF16LE(units);
  // An odd byte count means that the last unit is cut short, which shows as one replacement
  // character.
  if (units.size() % 2 != 0) text::AppendCharacter(decoded, text::ReplacementCharacter);
  return decoded;
}

void appendExpandingTabs(std::string& out, std::string_view line) {
  for (size_t column = 0; !line.empty();) {
    const char32_t code = text::TakeCharacter(line);
    if (code == '\t') {
      // After one character, column is 1 and the tab adds 3 spaces; at a tab stop it adds 4. The
      // prefix is not counted, so "+ " does not shift the stops.
      out.append(TabWidth - std::exchange(column, 0), ' ');
    } else {
      text::AppendCharacter(out, code);
      column = (column + 1) % TabWidth;
    }
  }
}

// Neighbouring lines of one colour share a span, since a file can have a million.
void addLine(Spans& spans, std::string_view prefix, std::string_view line, engine::Color ink) {
  if (spans.empty() || spans.back().Style.Ink != ink) {
    spans.emplace_back("", ReadmeStyle{ink});
  } else {
    // Only lines within a span need a newline. Between spans there is none, because WrapReadme
    // ends the line after each span of code.
    spans.back().Text += '\n';
  }
  appendExpandingTabs(spans.back().Text.append(prefix), line);
}

}  // namespace

Blocks INIPreview(std::string_view bytes) {
  const std::string ini = decode(bytes);
  Spans spans;
  for (const std::string_view line : SplitLines(ini)) addLine(spans, "", line, ColorInfo);
  return CodeDocument(std::move(spans));
}

Blocks INIComparison(std::string_view installed, std::string_view catalog) {
  const std::string before = decode(installed);
  const std::string after = decode(catalog);
  Spans spans;
  DiffLines(SplitLines(before), SplitLines(after), [&](std::string_view line, Change change) {
    switch (change) {
      case Change::None: return addLine(spans, "  ", line, ColorText);
      case Change::Removed: return addLine(spans, "- ", line, ColorDanger);
      case Change::Added: return addLine(spans, "+ ", line, ColorSuccess);
    }
  });
  return CodeDocument(std::move(spans));
}

}  // namespace velqor::ui::documents
