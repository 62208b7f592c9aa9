#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "ui/theme/theme.h"
#include "ui/widgets/palette.h"

// What a document says, before it is laid out at any width.
namespace velqor::ui::documents {

inline constexpr int BodySize = 15;
inline constexpr int CodeSize = 14;

struct ReadmeStyle {
  engine::Color Ink = widgets::ColorText;
  bool Bold = false;

  bool operator==(const ReadmeStyle&) const = default;
  theme::Weight Weight() const { return Bold ? theme::Bold : theme::Regular; }
};

// Text in one style. A line feed in it ends a line.
struct ReadmeSpan {
  // Every tab becomes four blanks.
  ReadmeSpan(std::string_view text, ReadmeStyle style);

  std::string Text;
  ReadmeStyle Style;
};

using Spans = std::vector<ReadmeSpan>;

enum class Alignment { Left, Center, Right };

struct ReadmeTable {
  using Row = std::vector<Spans>;  // a cell for each column

  std::vector<Alignment> Alignments;
  std::vector<Row> Rows;  // the first is the header
};

// A paragraph, heading, table, piece of code or rule.
struct ReadmeBlock {
  documents::Spans Spans{};
  std::optional<ReadmeTable> Table{};
  int Indent = 0;
  int Size = BodySize;
  std::string Marker{};  // of the list item that it starts
  bool Code = false;     // blanks are kept, and each span ends its line
  bool Quote = false;
  bool Rule = false;
};

using Blocks = std::vector<ReadmeBlock>;

// A document of one code block.
Blocks CodeDocument(Spans spans);

// A line ends with CR LF, LF or CR; the last needs no end. An empty text has no lines.
std::vector<std::string_view> SplitLines(std::string_view text);

}  // namespace velqor::ui::documents
