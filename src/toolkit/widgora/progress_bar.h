#pragma once

#include <chrono>

#include "toolkit/widgora/element.h"
#include "toolkit/widgora/paint.h"
#include "toolkit/widgora/text.h"

namespace velqor::widgora {

// 200 by 18 pixels at first.
class ProgressBar : public trellix::Placeable<ProgressBar, BaseElement> {
 public:
  ProgressBar() { WithSize("200", "18"); }

  ProgressBar& WithBackgroundColor(engine::Color color) { return store(bgColor_, color); }
  ProgressBar& WithFillColor(engine::Color color) { return store(fillColor_, color); }
  ProgressBar& WithShowPercent(bool shown) { return store(showPercent_, shown); }

  // The filled fraction, held between 0 and 1.
  double Value() const { return value_; }
  void SetValue(double value);

  // An indeterminate bar shows a sweeping segment, which sets off from the left when this turns it on.
  void SetIndeterminate(bool on);

  void DrawOffset(engine::Canvas canvas, engine::Point offset) override;

 private:
  void drawPercent(engine::Canvas canvas, engine::Rect bar) const;

  double value_ = 0;
  bool showPercent_ = false;
  bool indeterminate_ = false;
  std::chrono::steady_clock::time_point animStart_;
  engine::Color bgColor_{50, 50, 60};
  engine::Color fillColor_ = HighlightColor;
};

// Where the segment of an indeterminate bar is, this long after it set off.
engine::Rect SweepSegment(engine::Rect bar, std::chrono::duration<double> elapsed);

}  // namespace velqor::widgora
