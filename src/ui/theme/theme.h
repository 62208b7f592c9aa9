#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/errors/result.h"
#include "engine/canvas.h"
#include "engine/face.h"

namespace velqor::ui::theme {

enum class Weight { Regular, Bold };
using enum Weight;

// Measures, wraps, shortens and draws every text of the interface. Sizes are pixels, at least 8, and `y` is the top of
// a line. Except in wrapping, a text with tabs or line breaks has its white space collapsed to single blanks.
class Theme {
 public:
  struct Fonts {
    std::shared_ptr<const engine::Font> Regular;
    std::shared_ptr<const engine::Font> Bold;
    std::shared_ptr<const engine::Font> Japanese;  // for whatever the other two lack
  };

  explicit Theme(Fonts fonts) : fonts_(std::move(fonts)) {}

  std::shared_ptr<const engine::Face> Face(int size, Weight weight = Regular) const;

  int LineHeight(int size, Weight weight = Regular) const;
  engine::Size Measure(std::string_view text, int size, Weight weight = Regular) const;

  // At least one line for each paragraph, but none at all for a width below 1.
  std::vector<std::string> Wrap(std::string_view text, int width, int size, Weight weight = Regular) const;

  // The text when it fits, else its longest start that fits with "...", else nothing.
  std::string Truncate(std::string_view text, int width, int size, Weight weight = Regular) const;

  void Draw(engine::Canvas canvas, std::string_view text, int x, int y, int size, engine::Color color,
            Weight weight = Regular) const;
  void DrawCentered(engine::Canvas canvas, std::string_view text, int x, int y, int width, int size,
                    engine::Color color, Weight weight = Regular) const;
  void DrawRight(engine::Canvas canvas, std::string_view text, int x, int y, int width, int size, engine::Color color,
                 Weight weight = Regular) const;

  // Returns the height used.
  int DrawWrapped(engine::Canvas canvas, std::string_view text, int x, int y, int width, int size, engine::Color color,
                  Weight weight = Regular) const;

  // Centres a caption in a box. One that is too long shrinks down to size 12, then wraps, and at last is cut short.
  void DrawLabel(engine::Canvas canvas, std::string_view text, engine::Rect box, int size, engine::Color color,
                 Weight weight = Regular) const;

  // Lets go of the faces made so far, as destroying the theme does. Those still in use stay valid.
  void Close();

 private:
  Fonts fonts_;
  mutable std::mutex mutex_;
  mutable std::map<std::pair<int, Weight>, std::shared_ptr<const engine::Face>> faces_;
};

// A theme with the built-in fonts.
Result<std::unique_ptr<Theme>> Load();

}  // namespace velqor::ui::theme
