/*
 * Breaks styled text into lines and gives each piece its position. WrapReadme feeds the spans to a
 * Typesetter, which splits them at newlines, has theme::BreakLines cut them to the room left, and
 * adds a run for each piece. EndLine aligns the runs of the line at hand and moves down by one
 * pitch, so the last line must be ended too before Finish hands over the result.
 */
#include "ui/documents/wrap.h"

#include <algorithm>
#include <memory>
#include <ranges>
#include <span>
#include <utility>

#include "ui/theme/line_breaks.h"

namespace velqor::ui::documents {
namespace {

constexpr int Leading = 4;

// Sets spans one after another. Where a line breaks is for theme::BreakLines to say.
class Typesetter {
 public:
  Typesetter(const theme::Theme& theme, Column column)
      : regular_(theme.Face(column.Size, theme::Regular)),
        bold_(theme.Face(column.Size, theme::Bold)),
        column_(column),
        pitch_(LinePitch(theme, column.Size)) {}

  void Add(const ReadmeSpan& span) {
    // A newline separates two parts, so each part but the first ends a line. "a\n\nb" has an empty
    // part in the middle and puts b two lines below a.
    for (bool first = true; const auto part : std::views::split(span.Text, '\n')) {
      if (!std::exchange(first, false)) EndLine();
      if (!part.empty()) addPart({part.begin(), part.end()}, span.Style);
    }
  }

  void EndLine() {
    // Alignment has to come before lineStart_ moves on, because line() would then be empty. The
    // height grows even without runs, which keeps blank lines.
    if (column_.Align != Alignment::Left) alignLine();
    lineStart_ = lines_.Runs.size();
    lines_.Height += pitch_;
  }

  ReadmeLines Finish() { return std::move(lines_); }

 private:
  const engine::Face& face(ReadmeStyle style) const { return style.Bold ? *bold_ : *regular_; }
  int width(std::string_view text, ReadmeStyle style) const { return engine::Ceil(face(style).Width(text)); }
  std::span<ReadmeRun> line() { return std::span(lines_.Runs).subspan(lineStart_); }

  // The next run starts where the last one ends, with its width rounded up so that the two do not
  // overlap.
  int pen() {
    if (line().empty()) return column_.Left;
    const ReadmeRun& last = line().back();
    return last.At.X + width(last.Text, last.Style);
  }

  void addPart(std::string_view text, ReadmeStyle style) {
    int x = pen();
    const theme::LineSpace space{column_.Right - column_.Left, x - column_.Left, column_.Code};
    // The first piece goes on at the pen, and each later one starts a new line at the left edge.
    // An empty piece adds no run.
    for (bool first = true; const std::string_view piece : theme::BreakLines(text, face(style), space)) {
      if (!std::exchange(first, false)) EndLine();
      if (!piece.empty()) lines_.Runs.push_back({piece, style, {x, column_.Top + lines_.Height}});
      x = column_.Left;
    }
  }

  // Blanks at the end of the line do not count.
  void alignLine() {
    const auto backwards = std::views::reverse(line());
    const auto last = std::ranges::find_if(backwards, [](auto& run) { return !theme::TrimBlanks(run.Text).empty(); });
    if (last == backwards.end()) return;
    // With the right edge at 200 and visible text that ends at 140, spare is 60: centred runs move
    // by 30, right-aligned ones by 60. A line that is too wide gives 0 and stays at the left.
    const int spare = std::max(column_.Right - last->At.X - width(theme::TrimBlanks(last->Text), last->Style), 0);
    for (ReadmeRun& run : line()) run.At.X += column_.Align == Alignment::Center ? spare / 2 : spare;
  }

  std::shared_ptr<const engine::Face> regular_;
  std::shared_ptr<const engine::Face> bold_;
  Column column_;
  int pitch_;
  ReadmeLines lines_;
  size_t lineStart_ = 0;  // the first run of the line at hand
};

}  // namespace

// Regular text uses the bold height too, so lines are evenly spaced. Drawing relies on the same
// pitch to find the visible runs.
int LinePitch(const theme::Theme& theme, int size) { return theme.LineHeight(size, theme::Bold) + Leading; }

ReadmeLines WrapReadme(const theme::Theme& theme, const Spans& spans, Column column) {
  Typesetter typesetter(theme, column);
  for (const ReadmeSpan& span : spans) {
    typesetter.Add(span);
    // Each span of code ends its own line, while other spans flow on and end once, after the last.
    // Without spans, code therefore has no height but other content has one line, which is what
    // gives a rule or an empty cell its height.
    if (column.Code) typesetter.EndLine();
  }
  if (!column.Code) typesetter.EndLine();
  return typesetter.Finish();
}

}  // namespace velqor::ui::documents
