/*
 * Measures, wraps, cuts and draws text with faces that Theme::Face makes on first use and keeps by
 * size and weight. Measuring, cutting and drawing pass the text through the same singleLine, so
 * that the width measured is that of the text drawn. For a label, fitLabel settles the size and
 * the lines before anything is drawn.
 */
#include "ui/theme/theme.h"

#include <algorithm>

#include "base/text/text.h"
#include "base/text/utf8.h"
#include "engine/builtin_fonts.h"
#include "ui/theme/line_breaks.h"

namespace velqor::ui::theme {
namespace {

using engine::Canvas;
using engine::Ceil;
using engine::Color;

constexpr int SmallestSize = 8;
constexpr int SmallestLabelSize = 12;
constexpr engine::Point LabelPadding{6, 2};
constexpr std::string_view Ellipsis = "...";

// The text as one line. Only a text that has to change is copied, into `storage`.
std::string_view singleLine(std::string_view text, std::string& storage) {
  // The result points into either `text` or `storage`, so both must outlive it. Without a tab or
  // line break even double blanks stay as they are.
  if (std::ranges::none_of(text, [](char c) { return c == '\r' || c == '\n' || c == '\t'; })) return text;
  storage = text::Join(text::Fields(text), " ");
  return storage;
}

struct Label {
  std::vector<std::string> Lines;
  int Size = SmallestLabelSize;
};

// One line at a smaller size is preferred to several at a larger one: from size 16 it tries 16
// down to 12 on one line, and only then 16 down to 12 again with wrapping. A size below 12 skips
// both loops and is shown at 12, cut if need be.
Label fitLabel(const Theme& theme, std::string_view text, engine::Size room, int size, Weight weight) {
  if (theme.LineHeight(SmallestLabelSize, weight) > room.Height) return {};
  const auto fits = [&](std::string_view line, int tried) {
    const engine::Size needed = theme.Measure(line, tried, weight);
    return needed.Width <= room.Width && needed.Height <= room.Height;
  };
  // Measuring collapses line breaks, so a text that has them must not be tried as one line, or
  // they would be lost.
  if (!text.contains('\n')) {
    for (int tried = size; tried >= SmallestLabelSize; --tried) {
      if (fits(text, tried)) return {{std::string(text)}, tried};
    }
  }
  for (int tried = size; tried >= SmallestLabelSize; --tried) {
    const int mostLines = room.Height / theme.LineHeight(tried, weight);
    // A room 40 high takes two lines of height 19 but only one of height 21. A smaller size may
    // still have room for two, so the search goes on.
    if (mostLines < 2) continue;
    std::vector<std::string> lines = theme.Wrap(text, room.Width, tried, weight);
    // The width is checked again because wrapping can return a line that is too wide, when a
    // single cluster exceeds the room.
    if (std::ssize(lines) <= mostLines && std::ranges::all_of(lines, [&](auto& line) { return fits(line, tried); })) {
      return {std::move(lines), tried};
    }
  }
  return {{theme.Truncate(text, room.Width, SmallestLabelSize, weight)}};
}

}  // namespace

Result<std::unique_ptr<Theme>> Load() {
  Theme::Fonts fonts;
  fonts.Regular = TRY(engine::Font::Parse(engine::DejaVuSans));
  fonts.Bold = TRY(engine::Font::Parse(engine::DejaVuSansBold));
  fonts.Japanese = TRY(engine::Font::Parse(engine::MPlus));
  return std::make_unique<Theme>(std::move(fonts));
}

std::shared_ptr<const engine::Face> Theme::Face(int size, Weight weight) const {
  // Raised before the lookup, so that sizes 5 and 8 share one face.
  size = std::max(size, SmallestSize);
  // Held while the face is made too, so that two threads do not make the same one twice. The
  // shared pointer returned keeps the face alive after Close.
  const std::scoped_lock lock(mutex_);
  auto& face = faces_[{size, weight}];
  if (!face)
    face = std::make_shared<engine::Face>(weight == Bold ? fonts_.Bold : fonts_.Regular, size, fonts_.Japanese);
  return face;
}

void Theme::Close() {
  const std::scoped_lock lock(mutex_);
  faces_.clear();
}

int Theme::LineHeight(int size, Weight weight) const {
  const engine::FaceMetrics metrics = Face(size, weight)->Metrics();
  // Rounded once, after adding: 14.4 and 3.4 give 18, where rounding each would give 19.
  return Ceil(metrics.Ascent + metrics.Descent);
}

engine::Size Theme::Measure(std::string_view text, int size, Weight weight) const {
  std::string storage;
  return {Ceil(Face(size, weight)->Width(singleLine(text, storage))), LineHeight(size, weight)};
}

std::vector<std::string> Theme::Wrap(std::string_view text, int width, int size, Weight weight) const {
  if (width < 1) return {};
  const auto face = Face(size, weight);
  // The wrapped lines are views into this copy, so it must live until they are copied below.
  const std::string untabbed = text::ReplaceAll(text, "\t", " ");
  std::vector<std::string> lines;
  for (const std::string_view paragraph : text::Split(untabbed, '\n')) {
    for (const std::string_view line : BreakLines(text::Trim(paragraph), *face, {.Width = width})) {
      lines.emplace_back(TrimBlanks(line));
    }
  }
  return lines;
}

std::string Theme::Truncate(std::string_view text, int width, int size, Weight weight) const {
  const auto face = Face(size, weight);
  std::string storage;
  text = singleLine(text, storage);
  if (Ceil(face->Width(text)) <= width) return std::string(text);
  if (Ceil(face->Width(Ellipsis)) > width) return "";

  size_t kept = 0;
  engine::Face::Pen pen;
  // `kept` is the longest start after which the dots still fit. With a width of 50, characters of
  // 10 and dots of 12, three characters need 42 and are kept, while four need 52 and are not. It
  // stays 0, leaving the dots alone, when not even one fits.
  for (std::string_view rest = text; !rest.empty() && Ceil(pen.X) <= width;) {
    pen = face->After(pen, text::TakeCharacter(rest));
    if (Ceil(face->After(pen, Ellipsis).X) <= width) kept = text.size() - rest.size();
  }
  return std::string(text.substr(0, kept)).append(Ellipsis);
}

void Theme::Draw(Canvas canvas, std::string_view text, int x, int y, int size, Color color, Weight weight) const {
  const auto face = Face(size, weight);
  std::string storage;
  // `y` is the top of the line, but the canvas is given the baseline, one ascent lower.
  canvas.DrawText(*face, singleLine(text, storage), {x, y + Ceil(face->Metrics().Ascent)}, color);
}

void Theme::DrawCentered(Canvas canvas, std::string_view text, int x, int y, int width, int size, Color color,
                         Weight weight) const {
  // A text wider than `width` sticks out on both sides: 120 in 100 starts 10 left of `x`.
  Draw(canvas, text, x + (width - Measure(text, size, weight).Width) / 2, y, size, color, weight);
}

void Theme::DrawRight(Canvas canvas, std::string_view text, int x, int y, int width, int size, Color color,
                      Weight weight) const {
  Draw(canvas, text, x + width - Measure(text, size, weight).Width, y, size, color, weight);
}

int Theme::DrawWrapped(Canvas canvas, std::string_view text, int x, int y, int width, int size, Color color,
                       Weight weight) const {
  const int lineHeight = LineHeight(size, weight);
  int height = 0;
  for (const std::string& line : Wrap(text, width, size, weight)) {
    Draw(canvas, line, x, y + height, size, color, weight);
    height += lineHeight;
  }
  return height;
}

void Theme::DrawLabel(Canvas canvas, std::string_view text, engine::Rect box, int size, Color color,
                      Weight weight) const {
  const engine::Rect inner = box.Inset(LabelPadding.X, LabelPadding.Y);
  if (inner.Empty() || text.empty()) return;
  const Label label = fitLabel(*this, text, inner.Extent(), size, weight);
  const int lineHeight = LineHeight(label.Size, weight);
  // Centres the lines as a block: two lines of 20 in a height of 60 start 10 below the top. A
  // label without lines draws nothing.
  int y = inner.Top + (inner.Height() - static_cast<int>(label.Lines.size()) * lineHeight) / 2;
  for (const std::string& line : label.Lines) {
    DrawCentered(canvas.Clipped(inner), line, inner.Left, y, inner.Width(), label.Size, color, weight);
    y += lineHeight;
  }
}

}  // namespace velqor::ui::theme
