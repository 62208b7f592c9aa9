#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/shell/translations.h"
#include "ui/theme/theme.h"

namespace velqor::ui {

// The room that a text has: so many lines of one width, at one size and weight.
struct TextRoom {
  int Width = 0;
  int Size = 12;
  theme::Weight Weight = theme::Regular;
  size_t Lines = 1;
  // Whether its paths are shortened before the text takes a second line, as a headline's are, or only before it takes
  // more lines than it has.
  bool ShortenFirst = false;
};

// The path with its middle left out, so that of what follows its drive, share or first folder only the `kept` last
// elements stay: "C:\…\common\ORVIK" for kept = 2. One that has no more than that stays whole.
std::string WithoutMiddle(std::string_view path, int kept);

// Translated lines, one after the other with a blank between them, wrapped into the room. Their values are paths, or
// names without a separator, which stay as they are: the paths give up their middle elements one at a time until the
// text fits, so that the sentence stays whole and each path keeps its drive and its last element. A value may list
// several paths, as "a, b". Where even that does not fit, the last line is cut short: in the room's last line, and
// from where the paths have only their last element left.
std::vector<std::string> FitPaths(const theme::Theme& theme, std::span<const TranslatedLine> parts,
                                  const TextRoom& room);

// The lines of a text that is fitted anew only when what it says, in which language, or its width changes, not on
// every frame.
class FittedText {
 public:
  // `key` tells the text and its language apart from others; `fit` is called when it or the width is new.
  const std::vector<std::string>& Get(std::string_view key, int width,
                                      const std::function<std::vector<std::string>()>& fit);
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::string key_;
  int width_ = -1;
  std::vector<std::string> lines_;
};

}  // namespace velqor::ui
