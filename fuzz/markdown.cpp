#include <algorithm>

#include "fuzz.h"
#include "ui/documents/page.h"
#include "ui/documents/readme.h"

namespace velqor {

void fuzz::Try(std::string_view input) {
  using namespace ui::documents;
  static const auto theme = ui::theme::Load().value();
  static engine::Image window({64, 64});

  const Blocks blocks = ParseReadme(input);
  for (const int width : {45, 400}) {
    const Page page = LayOutPage(*theme, blocks, width);
    // Drawing searches for what is visible, so everything must run from top to bottom.
    Require(std::ranges::is_sorted(page.Blocks, {}, [](const PlacedBlock& block) { return block.Box.Top; }));
    for (const PlacedBlock& block : page.Blocks) {
      Require(std::ranges::is_sorted(block.Runs, {}, [](const ReadmeRun& run) { return run.At.Y; }));
      Require(block.Box.Bottom <= page.Height);
    }
    DrawPage(window, *theme, page, {0, -page.Height / 2});
  }
}

}  // namespace velqor
