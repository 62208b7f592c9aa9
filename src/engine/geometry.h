#pragma once

#include <algorithm>

namespace velqor::engine {

struct Point {
  int X = 0;
  int Y = 0;

  bool operator==(const Point&) const = default;
  constexpr Point operator+(Point other) const { return {X + other.X, Y + other.Y}; }
  constexpr Point operator-(Point other) const { return {X - other.X, Y - other.Y}; }
};

// A position between pixels: the pixel (0, 0) has its middle at (0.5, 0.5).
struct PointF {
  double X = 0;
  double Y = 0;

  constexpr PointF() = default;
  constexpr PointF(double x, double y) : X(x), Y(y) {}
  constexpr PointF(Point point) : PointF(point.X, point.Y) {}

  constexpr PointF operator+(PointF other) const { return {X + other.X, Y + other.Y}; }
  constexpr PointF operator-(PointF other) const { return {X - other.X, Y - other.Y}; }
};

struct Size {
  int Width = 0;
  int Height = 0;

  bool operator==(const Size&) const = default;
};

// Holds its left and top edges but not its right and bottom ones. Crossed edges make it empty; they are never swapped.
struct Rect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  static constexpr Rect At(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }
  static constexpr Rect At(Point corner, Size size) { return At(corner.X, corner.Y, size.Width, size.Height); }

  bool operator==(const Rect&) const = default;

  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  constexpr Size Extent() const { return {Width(), Height()}; }
  constexpr Point TopLeft() const { return {Left, Top}; }
  constexpr Point Center() const { return {Left + Width() / 2, Top + Height() / 2}; }
  constexpr bool Empty() const { return Left >= Right || Top >= Bottom; }

  constexpr bool Contains(Point point) const {
    return Left <= point.X && point.X < Right && Top <= point.Y && point.Y < Bottom;
  }

  // A negative margin grows the rectangle.
  constexpr Rect Inset(int x, int y) const { return {Left + x, Top + y, Right - x, Bottom - y}; }
  constexpr Rect Inset(int margin) const { return Inset(margin, margin); }

  constexpr Rect Moved(Point by) const { return {Left + by.X, Top + by.Y, Right + by.X, Bottom + by.Y}; }

  // A rectangle of the given size in the middle of this one.
  constexpr Rect Centered(Size size) const {
    return At({Left + (Width() - size.Width) / 2, Top + (Height() - size.Height) / 2}, size);
  }

  // The largest rectangle with the proportions of `shape` in the middle of this one.
  Rect Fitted(Size shape) const;

  // What both cover; all zero when that is nothing.
  constexpr Rect Intersect(Rect other) const {
    const Rect both{std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
                    std::min(Bottom, other.Bottom)};
    return both.Empty() ? Rect{} : both;
  }
};

}  // namespace velqor::engine
