/*
 * Prepares plain text for document views.
 */
#include "ui/documents/blocks.h"

#include <algorithm>
#include <utility>

#include "base/text/text.h"

namespace velqor::ui::documents {

ReadmeSpan::ReadmeSpan(std::string_view text, ReadmeStyle style)
    : Text(text::ReplaceAll(text, "\t", "    ")), Style(style) {}

Blocks CodeDocument(Spans spans) {
  Blocks blocks;
  blocks.push_back({.Spans = std::move(spans), .Size = CodeSize, .Code = true});
  return blocks;
}

// The views point into `text`, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = std::ranges::find_if(text, [](char c) { return c == '\r' || c == '\n'; });
    text.remove_prefix(lines.emplace_back(text.begin(), end).size());
    // Takes at most one CR and then one LF, so CR LF counts once: "a\r\n\nb" gives "a", "" and
    // "b", and "a\n" gives just "a".
    if (text.starts_with('\r')) text.remove_prefix(1);
    if (text.starts_with('\n')) text.remove_prefix(1);
  }
  return lines;
}

}  // namespace velqor::ui::documents
