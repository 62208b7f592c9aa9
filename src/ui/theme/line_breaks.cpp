/*
 * Fills lines greedily with pieces of a text. BreakLines offers the whole text to a LineFiller
 * first and splits it into words only when that is refused; a word too wide for a fresh line is
 * split into grapheme clusters. The pieces are views that follow each other without gaps, so a
 * line grows by moving its end.
 */
#include "ui/theme/line_breaks.h"

#include <graphemebreak.h>
#include <linebreak.h>

#include <string>
#include <utility>

#include "base/text/utf8.h"

namespace velqor::ui::theme {
namespace {

using engine::Face;

// Cuts the text after each character that `findBreaks` marks as `breakMark` or `otherMark`.
template <class FindBreaks>
std::vector<std::string_view> segments(std::string_view text, FindBreaks findBreaks, char breakMark, char otherMark) {
  // Given characters rather than bytes, the library agrees with us about text that is not valid UTF-8.
  const std::u32string codes = text::ToUTF32(text);
  std::string marks(codes.size(), '\0');
  findBreaks(reinterpret_cast<const utf32_t*>(codes.data()), codes.size(), nullptr, marks.data());

  std::vector<std::string_view> pieces;
  std::string_view rest = text;
  // `text` starts at the current piece and `rest` after the character just taken, so the
  // difference of their lengths is the length of the piece. The last character ends a piece
  // whatever its mark.
  for (const char mark : marks) {
    text::TakeCharacter(rest);
    if (mark != breakMark && mark != otherMark && !rest.empty()) continue;
    pieces.push_back(text.substr(0, text.size() - rest.size()));
    text = rest;
  }
  return pieces;
}

// Each comes with the blanks that follow it.
std::vector<std::string_view> words(std::string_view text) {
  return segments(text, set_linebreaks_utf32, LINEBREAK_ALLOWBREAK, LINEBREAK_MUSTBREAK);
}

std::vector<std::string_view> clusters(std::string_view text) {
  return segments(text, set_graphemebreaks_utf32, GRAPHEMEBREAK_BREAK, GRAPHEMEBREAK_BREAK);
}

class LineFiller {
 public:
  LineFiller(const Face& face, LineSpace space) : face_(face), space_(space), pen_{engine::ToFixed(space.Used)} {}

  // Adds the piece when the current line has room for it.
  bool TryAdd(std::string_view piece) {
    const std::string_view visible = space_.Verbatim ? piece : TrimBlanks(piece);
    // Blanks at the end may hang over the edge: a word that fits without them stays on the line.
    if (!visible.empty() && engine::Ceil(face_.After(pen_, visible).X) > space_.Width) return false;
    append(piece);
    return true;
  }

  void AddWord(std::string_view word) {
    if (TryAdd(word)) return;
    endLine();
    if (TryAdd(word)) return;
    for (const std::string_view cluster : clusters(word)) {
      if (TryAdd(cluster)) continue;
      endLine();
      // Added without a test, so that a cluster wider than a whole line still gets a place.
      append(cluster);
    }
  }

  std::vector<std::string_view> Finish() {
    lines_.push_back(line_);
    return std::move(lines_);
  }

 private:
  // With Used above 0 the first line counts as begun, so a first word that does not fit leaves it
  // empty and goes to the second.
  bool atLineStart() const { return line_.empty() && pen_.X == 0; }

  void endLine() {
    if (atLineStart()) return;
    lines_.push_back(line_);
    line_ = {};
    pen_ = {};
  }

  void append(std::string_view piece) {
    // For a piece of blanks alone the search gives npos, and the minimum then removes the whole
    // piece.
    if (atLineStart() && !space_.Verbatim) piece.remove_prefix(std::min(piece.find_first_not_of(' '), piece.size()));
    line_ = {line_.empty() ? piece.begin() : line_.begin(), piece.end()};
    pen_ = face_.After(pen_, piece);
  }

  const Face& face_;
  LineSpace space_;
  std::vector<std::string_view> lines_;
  std::string_view line_;
  Face::Pen pen_;
};

}  // namespace

std::string_view TrimBlanks(std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

std::vector<std::string_view> BreakLines(std::string_view text, const Face& face, LineSpace space) {
  LineFiller filler(face, space);
  if (!filler.TryAdd(text)) {
    for (const std::string_view word : words(text)) filler.AddWord(word);
  }
  return filler.Finish();
}

}  // namespace velqor::ui::theme
