#pragma once

#include <string_view>
#include <vector>

#include "engine/face.h"

namespace velqor::ui::theme {

struct LineSpace {
  int Width = 0;

  // How much of the first line is taken already, as by a span in another style.
  int Used = 0;

  // For code: blanks take up room at the end of a line, and are kept at its start.
  bool Verbatim = false;
};

// Breaks a text without tabs or line feeds into lines: at Unicode's line-break opportunities, and between grapheme
// clusters within a word that is wider than a whole line. The lines point into the text and keep their trailing blanks.
// There is always a first line; it is empty when nothing fits after what is used. The time is linear in the text.
std::vector<std::string_view> BreakLines(std::string_view text, const engine::Face& face, LineSpace space);

// The text without the blanks at its end.
std::string_view TrimBlanks(std::string_view text);

}  // namespace velqor::ui::theme
