/*
 * Exercises the list that opens from "Switch profile": choosing by mouse and keyboard, scrolling,
 * and closing. The fixture adds nine profiles, more than the list shows at once. The tests tell an
 * open list by its arrow and a completed choice by the active profile in the stored configuration.
 */
#include "shell_test.h"

namespace velqor::ui {
namespace {

using namespace support;
using engine::Key;

class Picker : public ShellTest {
 protected:
  Picker() {
    fixture_.Configure([](config::Config& config) {
      for (int i = 1; i < 10; ++i)
        config.Profiles.push_back({fmt::format("p{}", i), fmt::format("No. {}", i), "orvik"});
    });
  }

  bool isOpen() const { return ui_->Shows("▴"); }
};

TEST_F(Picker, SwitchesByMouseAndByKeyboard) {
  UIDriver& ui = open();
  ui.Click("Switch profile");
  EXPECT_TRUE(ui.Shows("ORVIK · Active profile") && ui.Shows("No. 6") && !ui.Shows("No. 7"));
  ui.Click("No. 2");
  EXPECT_TRUE(!isOpen() && ui.Shows("Launch No. 2"));

  ui.Click("Switch profile");
  // The selection starts at the active profile, No. 2, so one step down and Enter store p3.
  ui.Press(Key::Down);
  ui.Press(Key::Enter);
  EXPECT_EQ(stored().ActiveProfileID, "p3");
}

// The second click of a double click on the switch was meant for the switch, whose picker then stays.
TEST_F(Picker, ADoubleClickOnTheSwitchLeavesItOpen) {
  UIDriver& ui = open();
  const engine::Point at = ui.Find("Switch profile").Center();
  ui.Click(at);
  ui.ClickAgain(at);
  EXPECT_TRUE(isOpen());
  // A separate click at the same point does close it, unlike the second half of a double click.
  ui.Click(at);
  EXPECT_FALSE(isOpen());
}

TEST_F(Picker, ItsScrollbarScrollsAndPicksNothing) {
  UIDriver& ui = open();
  ui.Click("Switch profile");
  const engine::Point thumb{layout().ProfileArea.Right - 6, layout().ProfileArea.Bottom + 20};
  // The drag ends 100 to the left of the bar, over the list: it must go on scrolling, and the
  // release there must not pick a profile.
  ui.Drag(thumb, thumb + engine::Point{-100, 250});
  EXPECT_TRUE(isOpen() && ui.Shows("No. 9"));
  EXPECT_EQ(stored().ActiveProfileID, "default");
}

TEST_F(Picker, ClosesForAnythingElseWithoutPassingItOn) {
  UIDriver& ui = openOnline();
  const std::function<void()> ways[] = {
      [&] { ui.Press(Key::Escape); },
      [&] { ui.Click("Switch profile"); },
      [&] { ui.Click("Settings"); },
      [&] {
        // The stalled answer keeps the check running, so it is the started task that closes the
        // list.
        fixture_.Service().Misbehave(CatalogService::CatalogPath, Fault::StallHeaders);
        Must(fixture_.App().CheckUpdates());
        ui.Tick();
      },
  };
  for (const auto& close : ways) {
    ui.Click("Switch profile");
    ASSERT_TRUE(isOpen());
    close();
    EXPECT_FALSE(isOpen());
    // Shows that the click on "Settings" was used up by closing the list.
    EXPECT_EQ(ui.ScreenID(), "patches");
  }
}

}  // namespace
}  // namespace velqor::ui
