#pragma once

#include <string_view>

#include "engine/canvas.h"
#include "ui/widgets/click_guard.h"
#include "ui/widgets/input.h"

namespace velqor::ui::widgets {

// The geometry of a vertical scrollbar, made anew for each frame. The owner keeps the offset.
class Scrollbar {
 public:
  Scrollbar() = default;

  // `viewport` and `content` are heights. When the content fits, the track is empty and nothing is drawn.
  Scrollbar(engine::Rect track, int viewport, int content, int minThumb);

  engine::Rect Track() const { return track_; }
  engine::Rect Thumb(int offset) const;

  // The offset that puts the top of the thumb as near to `y` as it can go.
  int OffsetAt(int64_t y) const;

  void Draw(engine::Canvas canvas, int offset, engine::Color track, engine::Color thumb) const;

 private:
  int64_t travel() const { return track_.Height() - thumbHeight_; }

  engine::Rect track_;
  int thumbHeight_ = 0;
  int maxOffset_ = 0;
};

// What an owner keeps for each scrollbar between frames. A press on the track beside the thumb centres the thumb there.
// A press on the track goes to the guard as the control `what`: it is a press like any other, so the next one may be
// the second click of a double click; one that the guard refuses starts no drag.
struct ScrollbarDrag {
  bool Active = false;

  struct Outcome {
    int Offset = 0;
    bool Active = false;  // the drag took this input; still true in the update that ends it
  };

  Outcome Update(const Input& input, const Scrollbar& bar, int offset, ClickGuard& guard, std::string_view what);

  class State {
    friend ScrollbarDrag;
    int grabY = 0;  // from the thumb's top
    int lastY = 0;
  } state_{};
};

}  // namespace velqor::ui::widgets
