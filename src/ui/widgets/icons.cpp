#include "ui/widgets/icons.h"

#include <initializer_list>

namespace velqor::ui::widgets {
namespace {

using engine::PointF;

constexpr engine::Size IconSize{18, 18};
constexpr double StrokeWidth = 1.5;
constexpr PointF Middle{9, 9};
constexpr double DialRadius = 7;

// Draws in the coordinates of an icon's box.
struct Pen {
  engine::Canvas Canvas;
  PointF Origin;
  engine::Color Color;

  void Path(std::initializer_list<PointF> points) const {
    for (const PointF* to = points.begin() + 1; to != points.end(); ++to) {
      Canvas.StrokeLine(Origin + to[-1], Origin + *to, StrokeWidth, Color);
    }
  }
  void Ring(PointF center, double radius) const { Canvas.StrokeCircle(Origin + center, radius, StrokeWidth, Color); }
  void Disc(PointF center, double radius) const { Canvas.FillCircle(Origin + center, radius, Color); }
};

void drawSliders(const Pen& pen) {
  constexpr double KnobRadius = 2;
  for (const PointF knob : {PointF{6, 4}, PointF{12, 9}, PointF{8, 14}}) {
    pen.Path({{1, knob.Y}, {knob.X - KnobRadius, knob.Y}});
    pen.Path({{knob.X + KnobRadius, knob.Y}, {17, knob.Y}});
    pen.Ring(knob, KnobRadius);
  }
}

void drawDocument(const Pen& pen) {
  pen.Path({{3, 1}, {11, 1}, {15, 5}, {15, 17}, {3, 17}, {3, 1}});
  pen.Path({{11, 1}, {11, 5}, {15, 5}});
  pen.Path({{6, 9}, {12, 9}});
  pen.Path({{6, 13}, {12, 13}});
}

void drawClock(const Pen& pen) {
  pen.Ring(Middle, DialRadius);
  pen.Path({{9, 5}, Middle, {12, 11}});
}

void drawInfo(const Pen& pen) {
  pen.Ring(Middle, DialRadius);
  pen.Disc({9, 5.5}, 0.9);
  pen.Path({{9, 8}, {9, 13}});
}

}  // namespace

void DrawIcon(engine::Canvas canvas, engine::Rect rect, Icon icon, engine::Color color) {
  const Pen pen{canvas, rect.Centered(IconSize).TopLeft(), color};
  switch (icon) {
    case IconNone: return;
    case IconSliders: return drawSliders(pen);
    case IconDocument: return drawDocument(pen);
    case IconClock: return drawClock(pen);
    case IconInfo: return drawInfo(pen);
  }
}

}  // namespace velqor::ui::widgets
