#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

// A layout engine: lengths and positions written as short texts, flex containers, and trees of interface elements.
// It draws nothing and locks nothing. Layout never fails, and a coordinate that would leave the range of an int stops
// at its end.
namespace velqor::trellix {

// Pixel arithmetic is done in 64 bits and comes back through here.
constexpr int Saturate(int64_t pixels) {
  return static_cast<int>(
      std::clamp<int64_t>(pixels, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

enum class Axis { Horizontal, Vertical };

constexpr Axis Across(Axis axis) { return axis == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal; }

// One value for each axis, so that rows and columns share their code.
template <class T>
struct Axes {
  T X{};
  T Y{};

  T& operator[](Axis axis) { return axis == Axis::Horizontal ? X : Y; }
  const T& operator[](Axis axis) const { return axis == Axis::Horizontal ? X : Y; }
};

struct Dimensions {
  int Width = 0;
  int Height = 0;

  int operator[](Axis axis) const { return axis == Axis::Horizontal ? Width : Height; }
  bool operator==(const Dimensions&) const = default;
};

// A computed rectangle in window pixels.
struct Result {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;

  // The right and bottom edges are outside.
  bool Contains(int x, int y) const { return x >= X && int64_t{x} - X < Width && y >= Y && int64_t{y} - Y < Height; }
  bool operator==(const Result&) const = default;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual Dimensions MeasureText(std::string_view text) = 0;
};

// The input of a layout pass: the rectangle that an element is laid out in.
struct Context {
  int ParentX = 0;
  int ParentY = 0;
  int ParentWidth = 0;
  int ParentHeight = 0;
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  trellix::TextMeasurer* TextMeasurer = nullptr;  // borrowed; may be null

  int Start(Axis axis) const { return axis == Axis::Horizontal ? ParentX : ParentY; }
  int Length(Axis axis) const { return axis == Axis::Horizontal ? ParentWidth : ParentHeight; }

  // The same screen and measurer around another parent.
  Context Within(const Result& parent) const {
    return {parent.X, parent.Y, parent.Width, parent.Height, ScreenWidth, ScreenHeight, TextMeasurer};
  }
};

inline Context NewContext(int width, int height) { return {0, 0, width, height, width, height, nullptr}; }

inline Context NewContextWithMeasurer(int width, int height, TextMeasurer* measurer) {
  return {0, 0, width, height, width, height, measurer};
}

}  // namespace velqor::trellix
