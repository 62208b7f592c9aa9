/*
 * Throws 1500 random actions at the interface, to find a crash or an unexpected stop. Each round
 * act() draws a kind of action, aims it at a drawn text or any point, and sends it through the
 * driver; the test then notes the screen and whether a dialog is open. Calls that would start
 * programs or open system choosers are hooked, and the final counts prove that the run really got
 * around.
 */
#include <windows.h>

#include <random>
#include <set>

#include "shell_test.h"
#include "support/import_hook.h"

namespace velqor::ui {
namespace {

using namespace support;
using enum engine::Key;

// A fixed seed gives the generator the same sequence in each run, so a failure can be repeated.
constexpr unsigned Seed = 20'240'229;
constexpr int Actions = 1500;

constexpr engine::Key Keys[] = {Backspace, Tab,  Enter, Escape, Space, PageUp, PageDown, End,
                                Home,      Left, Up,    Right,  Down,  Delete, C,        F5};
constexpr std::string_view Typed[] = {"a", " ", "%s%n", "..\\", "ж", "日本", "🏁", "e\u0301"};

// Fails as Windows would for a denied start, with the error code set for callers that read it.
BOOL WINAPI refuseProcess(LPCWSTR, LPWSTR, void*, void*, BOOL, DWORD, void*, LPCWSTR, void*, void*) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

// Serves both choosers: null is no folder for one and FALSE for the other, which is how each
// reports a cancel.
void* WINAPI cancelChooser(void*) { return nullptr; }

class RandomInput : public ShellTest {
 protected:
  // The limit must be positive, as zero would divide by zero. Results run from 0 to limit - 1.
  int below(int limit) { return static_cast<int>(random_() % static_cast<unsigned>(limit)); }

  template <class Range>
  auto anyOf(const Range& range) {
    // The range must not be empty, since below(0) is not defined.
    return range[static_cast<size_t>(below(static_cast<int>(std::size(range))))];
  }

  // Also a little outside the window.
  engine::Point anyPoint() { return {below(ui_->Context().Width + 40) - 20, below(ui_->Context().Height + 40) - 20}; }

  // A dialog's buttons are the last texts drawn.
  engine::Point anyText() {
    const std::span texts(ui_->Texts());
    // Relies on a dialog drawing at least four texts, as last(4) needs that many.
    return anyOf(ui_->HasDialog() ? texts.last(4) : texts).Rect.Center();
  }

  // Events in combinations that no window would report.
  engine::Input anyInput() {
    const engine::Point at = below(2) ? anyText() : anyPoint();
    return {
        at.X, at.Y, below(2) == 0, below(2) == 0, below(2) == 0, 0, below(3) - 1.0, U"x", {anyOf(Keys), anyOf(Keys)}};
  }

  void act(UIDriver& ui) {
    // Each bound closes a band of percentages: 0 to 39 clicks a text, 40 to 44 the first
    // navigation entry, and only 99 resizes, down to 0 by 0 at the extreme.
    const int dice = below(100);
    if (dice < 40) return ui.Click(anyText());
    if (dice < 45) return ui.Click(layout().Nav(0).Center());
    if (dice < 58) return ui.Click(anyPoint());
    if (dice < 75) return ui.Press(anyOf(Keys));
    if (dice < 82) return ui.Type(anyOf(Typed));
    if (dice < 88) return ui.Wheel(anyPoint(), below(21) - 10);
    if (dice < 93) return ui.Drag(anyPoint(), anyPoint());
    if (dice < 99) return static_cast<void>(ui.Tick(anyInput()));
    ui.Resize({below(1500), below(1000)});
  }

  std::mt19937 random_{Seed};
};

TEST_F(RandomInput, NeverCrashesTheInterface) {
  fixture_.Service().PublishSamples();
  fixture_.Game().AddLoader("1.0");
  fixture_.Game().AddModule({.ID = "base"});
  fixture_.Game().AddModule({.ID = "addon", .Dependencies = {{"base"}}});
  UIDriver& ui = openOnline();
  // The hooks stand before the first action and last as long as the test.
  const ImportHook programs("CreateProcessW", refuseProcess);
  const ImportHook folders("SHBrowseForFolderW", cancelChooser);
  const ImportHook files("GetOpenFileNameW", cancelChooser);

  std::set<std::string_view> screens;
  int underDialog = 0;
  for (int i = 0; i < Actions; ++i) {
    act(ui);
    screens.insert(ui.ScreenID());
    underDialog += ui.HasDialog();
  }
  EXPECT_FALSE(ui.Stopped());
  EXPECT_EQ(screens.size(), 3u);
  // Dialogs must turn up, yet in fewer than 750 rounds; a dialog that would not close would starve
  // the screens of input.
  EXPECT_THAT(underDialog, testing::AllOf(testing::Gt(0), testing::Lt(Actions / 2)));
}

}  // namespace
}  // namespace velqor::ui
