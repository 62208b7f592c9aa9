#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/screens/look.h"

namespace velqor::ui::screens {

// A column of text that is wrapped once, as it is written from the top down, and then costs only what is in view.
class Page {
 public:
  // `leading` is added to the height of every wrapped line.
  Page(const theme::Theme& theme, int width, int leading = 0) : theme_(&theme), width_(width), leading_(leading) {}

  void Skip(int height) { height_ += height; }

  // One line that is not wrapped, and takes up the given height.
  void Caption(std::string text, TextStyle style, int height);

  void Paragraph(std::string_view text, TextStyle style) { wrap(text, 0, width_, style, std::nullopt); }

  // An indented paragraph behind a coloured dot.
  void Bullet(std::string_view text, TextStyle style, engine::Color dot);

  int Height() const { return height_; }

  void Draw(Painter paint, engine::Rect viewport, int scroll) const;

 private:
  struct Line {
    std::string Text;
    engine::Point At;
    TextStyle Style;
    std::optional<engine::Color> Dot{};
  };

  void wrap(std::string_view text, int x, int width, TextStyle style, std::optional<engine::Color> dot);

  const theme::Theme* theme_;
  int width_;
  int leading_;
  std::vector<Line> lines_;
  int height_ = 0;
};

}  // namespace velqor::ui::screens
