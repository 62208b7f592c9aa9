#pragma once

#include <memory>
#include <string_view>

struct cmark_node;

namespace velqor::ui::documents {

using MarkdownTree = std::unique_ptr<cmark_node, void (*)(cmark_node*)>;

// Parses CommonMark with pipe tables. Two things cost the parser far more than their length, and so have limits that no
// honest README reaches: a run of empty lines is cut short, and when short rows would be padded to an excess of cells,
// the tables stay plain text.
MarkdownTree ParseMarkdown(std::string_view markdown);

}  // namespace velqor::ui::documents
