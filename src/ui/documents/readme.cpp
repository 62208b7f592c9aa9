/*
 * Turns Markdown into a flat list of blocks. ParseReadme walks the tree of lists, items and quotes
 * and carries their indent, marker and quote flag down to each paragraph, heading, rule, code
 * block or table, which fill makes into one block. The text inside is gathered by a second walk
 * that carries the style down in the same way. Both use walk, whose stack is on the heap, so that
 * deep nesting cannot exhaust the call stack.
 */
#include "ui/documents/readme.h"

#include <cmark-gfm-core-extensions.h>
#include <fmt/format.h>

#include <span>
#include <utility>

#include "base/text/text.h"
#include "ui/documents/markdown_tree.h"

namespace velqor::ui::documents {
namespace {

using widgets::ColorInfo;
using widgets::ColorTextSecondary;

constexpr int ListIndent = 28;
constexpr int QuoteIndent = 18;

// Level 1 gives 23 and level 6 gives 13.
constexpr int headingSize(int level) { return 25 - 2 * level; }

// Visits what lies below `root` in reading order, with a stack of its own: the depth is the author's choice.
// `visit` gets a node and the state for it, which it leaves as the next sibling is to get it. It returns the state for
// the node's children, or none to skip them.
template <class State, class Visit>
void walk(cmark_node* root, State start, Visit visit) {
  // Each entry holds the next sibling to visit at one depth and the state for it. A null sibling
  // means that this depth is done.
  std::vector<std::pair<cmark_node*, State>> pending;
  pending.emplace_back(cmark_node_first_child(root), std::move(start));
  while (!pending.empty()) {
    auto& [next, state] = pending.back();
    if (next == nullptr) {
      pending.pop_back();
      continue;
    }
    // The entry moves on to the sibling before the visit, because adding the children below can
    // reallocate the vector and leave next and state dangling.
    cmark_node* const node = std::exchange(next, cmark_node_next(next));
    std::optional<State> inner = visit(node, state);
    if (inner) pending.emplace_back(cmark_node_first_child(node), std::move(*inner));
  }
}

// Bold is inherited and never switched off, so code in a heading is bold too. Emphasis and strong
// look the same, and inside a link both keep its colour.
ReadmeStyle styleOf(cmark_node* node, ReadmeStyle around) {
  switch (cmark_node_get_type(node)) {
    case CMARK_NODE_LINK:
    case CMARK_NODE_CODE: return {ColorInfo, around.Bold};
    case CMARK_NODE_IMAGE: return {ColorTextSecondary, around.Bold};
    case CMARK_NODE_EMPH:
    case CMARK_NODE_STRONG: return {around.Ink, true};
    default: return around;
  }
}

std::string_view textOf(cmark_node* node) {
  switch (cmark_node_get_type(node)) {
    case CMARK_NODE_TEXT:
    case CMARK_NODE_CODE: return cmark_node_get_literal(node);
    // A soft break is only a line end in the source, so it becomes a space and the text can wrap
    // anew. A hard break becomes a newline, at which the Typesetter ends the line.
    case CMARK_NODE_SOFTBREAK: return " ";
    case CMARK_NODE_LINEBREAK: return "\n";
    default: return "";
  }
}

Spans readmeInline(cmark_node* parent, bool bold) {
  Spans spans;
  // The visitor takes the style by value, so what it returns reaches the children of a node but
  // not its siblings.
  walk(parent, ReadmeStyle{.Bold = bold}, [&](cmark_node* node, ReadmeStyle around) {
    const ReadmeStyle style = styleOf(node, around);
    if (const std::string_view text = textOf(node); !text.empty()) spans.emplace_back(text, style);
    return style;
  });
  return spans;
}

Spans codeSpans(cmark_node* node) {
  const std::string_view code = cmark_node_get_literal(node);
  if (code.empty()) return {};
  // The parser ends the code with a newline, which would show as a blank last line. Only one is
  // removed, so blank lines that belong to the code stay.
  return {ReadmeSpan(text::TrimSuffix(code, "\n"), {ColorInfo})};
}

ReadmeTable parseReadmeTable(cmark_node* node) {
  ReadmeTable table;
  for (const uint8_t letter :
       std::span(cmark_gfm_extensions_get_table_alignments(node), cmark_gfm_extensions_get_table_columns(node))) {
    using enum Alignment;
    // Any letter other than r or c, including the zero of a column without alignment, counts as
    // left.
    table.Alignments.push_back(letter == 'r' ? Right : letter == 'c' ? Center : Left);
  }
  for (cmark_node* row = cmark_node_first_child(node); row != nullptr; row = cmark_node_next(row)) {
    // This must be read before the row is added: only the first row finds the table empty and gets
    // bold text.
    const bool header = table.Rows.empty();
    ReadmeTable::Row& cells = table.Rows.emplace_back();
    for (cmark_node* cell = cmark_node_first_child(row); cell != nullptr; cell = cmark_node_next(cell)) {
      cells.push_back(readmeInline(cell, header));
    }
  }
  return table;
}

// Gives the block the content of the node. False for a kind that is not shown.
bool fill(ReadmeBlock& block, cmark_node* node) {
  switch (cmark_node_get_type(node)) {
    case CMARK_NODE_PARAGRAPH: block.Spans = readmeInline(node, false); return true;
    case CMARK_NODE_THEMATIC_BREAK: block.Rule = true; return true;
    case CMARK_NODE_HEADING:
      block.Spans = readmeInline(node, true);
      block.Size = headingSize(cmark_node_get_heading_level(node));
      return true;
    case CMARK_NODE_CODE_BLOCK:
      block.Spans = codeSpans(node);
      block.Size = CodeSize;
      block.Code = true;
      return true;
    default:
      // Tables come from an extension, whose node type is no constant that a case could name, so
      // the type is told by its name.
      if (std::string_view(cmark_node_get_type_string(node)) != "table") return false;
      block.Table = parseReadmeTable(node);
      return true;
  }
}

// What the lists and quotes around a node mean for it.
struct Nesting {
  int Indent = 0;
  bool Quote = false;
  std::string Marker{};  // the first child takes it
  int Number = 0;        // of a list's next item
};

std::string itemMarker(cmark_node* item, int number) {
  const bool ordered = cmark_node_get_list_type(cmark_node_parent(item)) == CMARK_ORDERED_LIST;
  return ordered ? fmt::format("{}.", number) : "•";
}

}  // namespace

Blocks ParseReadme(std::string_view markdown) {
  Blocks blocks;
  // The tree is a temporary that lives until the walk returns, which is enough because the spans
  // hold their own text. The state is taken by reference, since changes to it are meant for the
  // siblings that follow.
  walk(ParseMarkdown(markdown).get(), Nesting{}, [&](cmark_node* node, Nesting& at) -> std::optional<Nesting> {
    // Taking the marker away here leaves none for the second paragraph of an item, which is then
    // only indented.
    std::string marker = std::exchange(at.Marker, {});
    switch (cmark_node_get_type(node)) {
      case CMARK_NODE_LIST: return Nesting{at.Indent + ListIndent, at.Quote, "", cmark_node_get_list_start(node)};
      // The count is kept in the state that the items of one list share: a list that starts at 3
      // gives "3.", then "4.".
      case CMARK_NODE_ITEM: return Nesting{at.Indent, at.Quote, itemMarker(node, at.Number++)};
      // A quote shows no marker itself and hands it on to its own first child.
      case CMARK_NODE_BLOCK_QUOTE: return Nesting{at.Indent + QuoteIndent, true, std::move(marker)};
      default:
        ReadmeBlock block{.Indent = at.Indent, .Marker = std::move(marker), .Quote = at.Quote};
        if (fill(block, node)) blocks.push_back(std::move(block));
        // The content of these nodes has been read by fill, so the walk must not go into them
        // again.
        return std::nullopt;
    }
  });
  return blocks;
}

}  // namespace velqor::ui::documents
