#include "ui/documents/markdown_tree.h"

#include <cmark-gfm-core-extensions.h>
extern "C" {
#include <table.h>
}

#include <algorithm>
#include <cstdint>
#include <span>

#include "base/text/text.h"
#include "ui/documents/blocks.h"

namespace velqor::ui::documents {
namespace {

// The parser visits every open list for each empty line, and lists can be nested by the thousand.
constexpr int MostEmptyLinesInARow = 100;

// As many as the longest README can write out. Through padding, it could ask for fifteen million.
constexpr int64_t MostTableCells = 128 * 1024;

bool consistsOf(std::string_view line, std::string_view characters) {
  return line.find_first_not_of(characters) == std::string_view::npos;
}

// Never less than the truth: it takes each table to go on until the next blank line.
int64_t estimateTableCells(std::span<const std::string_view> lines) {
  int64_t cells = 0;
  int64_t columns = 0;
  for (const std::string_view line : lines) {
    if (consistsOf(line, " \t")) columns = 0;
    const bool delimiterRow = line.contains('-') && consistsOf(line, "|-:> \t\v\f");
    if (delimiterRow) columns = std::max<int64_t>(columns, std::ranges::count(text::Trim(line, "|> \t"), '|') + 1);
    cells += columns;
  }
  return cells;
}

// The library aborts when this is made twice. Taking it from the registry would link all the other extensions too.
cmark_syntax_extension* tableExtension() {
  static cmark_syntax_extension* const extension = create_table_extension();
  return extension;
}

void feed(cmark_parser* parser, std::span<const std::string_view> lines) {
  int emptyLines = 0;
  for (const std::string_view line : lines) {
    emptyLines = consistsOf(line, "> \t") ? emptyLines + 1 : 0;
    if (emptyLines > MostEmptyLinesInARow) continue;
    cmark_parser_feed(parser, line.data(), line.size());
    cmark_parser_feed(parser, "\n", 1);
  }
}

}  // namespace

MarkdownTree ParseMarkdown(std::string_view markdown) {
  const std::vector<std::string_view> lines = SplitLines(markdown);
  const std::unique_ptr<cmark_parser, void (*)(cmark_parser*)> parser(cmark_parser_new(CMARK_OPT_DEFAULT),
                                                                      cmark_parser_free);
  if (estimateTableCells(lines) <= MostTableCells) cmark_parser_attach_syntax_extension(parser.get(), tableExtension());
  feed(parser.get(), lines);
  return {cmark_parser_finish(parser.get()), cmark_node_free};
}

}  // namespace velqor::ui::documents
