/*
 * Times the interface as it paints into memory: a full redraw against one fill and one copy of a
 * frame, and scrolling a list of 10,000 rows against one of 20. Both go through PatchesScreen,
 * which turns each step into one Update followed by one Draw.
 */
#include <cstring>

#include "bench/benchmarks.h"
#include "bench/samples.h"
#include "support/matchers.h"
#include "ui/screens/patches/layout.h"
#include "ui/shell/ui.h"

namespace velqor::bench {
namespace {

constexpr int Rounds = 501;

// The real interface on its patches screen, with a patch selected, painting into memory.
class PatchesScreen {
 public:
  // frame_ takes its size from ui_, so ui_ must stay declared before it.
  PatchesScreen(app::App& app, const ui::theme::Theme& theme) : ui_(app, theme), frame_(ui_.Layout(ui::StartSize)) {
    const ui::screens::ListLayout list(ui::screens::PatchPanes(ui_.Context().Content).List);
    // The pointer stays over a slot of the list, where both the click below and the later wheel
    // turns land.
    pointer_ = list.Slot(2, 0).Center();
    Redraw();
    // A press in one frame and the release in the next make the click that selects the patch.
    tick({.MouseDown = true});
    tick({});
  }

  Milliseconds Redraw() {
    // Draw returns false when there is nothing new to paint, and tick would then throw.
    ui_.Context().MarkDirty();
    return tick({});
  }

  // Down and up in turn, so that a short list never reaches its end.
  Milliseconds Scroll() { return tick({.WheelY = wheel_ = -wheel_}); }

 private:
  Milliseconds tick(engine::Input input) {
    input.MouseX = pointer_.X;
    input.MouseY = pointer_.Y;
    const Stopwatch stopwatch;
    ui_.Update(input);
    if (!ui_.Draw(frame_)) throw std::runtime_error("the interface painted nothing");
    return stopwatch.Elapsed();
  }

  ui::UI ui_;
  engine::Image frame_;
  engine::Point pointer_;
  // Negated before use, so the first scroll sends -1 and the next one 1.
  double wheel_ = 1;
};

// The C library's own routines, called so that the compiler can drop neither.
Milliseconds fillAndCopy(std::span<engine::Pixel> frame, std::span<engine::Pixel> copy) {
  static auto* volatile fill = &std::memset;
  static auto* volatile duplicate = &std::memcpy;
  const Stopwatch stopwatch;
  fill(frame.data(), 0x20, frame.size_bytes());
  duplicate(copy.data(), frame.data(), frame.size_bytes());
  return stopwatch.Elapsed();
}

}  // namespace

void MeasureRedraw(Report& report) {
  const auto theme = support::Must(ui::theme::Load());
  UsedLauncher folder;
  PatchesScreen screen(folder.Open(), *theme);
  engine::Image frame(ui::StartSize);
  engine::Image copy(ui::StartSize);
  const Timings timings =
      Race(Rounds, [&] { return screen.Redraw(); }, [&] { return fillAndCopy(frame.Pixels(), copy.Pixels()); });
  report.AddRatio("full redraw of the patches screen", timings, 10);
}

void MeasureLongList(Report& report) {
  constexpr int Installed = 10;
  const auto theme = support::Must(ui::theme::Load());
  UsedLauncher manyPatches(Installed, 10'000);
  PatchesScreen longList(manyPatches.Open(), *theme);
  // As many patches are installed as in the long list, so only the catalog's length differs.
  UsedLauncher fewPatches(Installed, 20);
  PatchesScreen shortList(fewPatches.Open(), *theme);
  const Timings timings = Race(Rounds, [&] { return longList.Scroll(); }, [&] { return shortList.Scroll(); });
  report.AddRatio("update and draw, 10,000 rows against 20", timings, 2);
}

}  // namespace velqor::bench
