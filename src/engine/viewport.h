#pragma once

#include "engine/geometry.h"

namespace velqor::engine {

// Where a picture of the logical size appears in a window: as large as fits, centred, with its proportions kept.
class Viewport {
 public:
  Viewport() = default;
  Viewport(Size logical, Size window);

  Rect Area() const { return area_; }

  // The logical pixel under one of the window's. A point beside the picture stays beside it.
  Point ToLogical(Point point) const;

 private:
  Size logical_;
  Rect area_;
};

}  // namespace velqor::engine
