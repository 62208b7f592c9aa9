#include "shell_test.h"
#include "support/file_faults.h"

namespace velqor::ui {
namespace {

using namespace support;

class UnsavedChanges : public ShellTest {};

TEST_F(UnsavedChanges, AreKeptDiscardedOrSavedOnTheWayToAnotherScreen) {
  UIDriver& ui = open();
  editSettings();
  ui.Click("Patches");
  ui.Click("Keep editing");
  EXPECT_EQ(ui.ScreenID(), "settings");

  ui.Click("Patches");
  ui.Click("Discard changes");
  EXPECT_EQ(ui.ScreenID(), "patches");
  EXPECT_EQ(stored().UpdateChannel, "stable");

  editSettings();
  ui.Click("Game Profiles");
  ui.Click("Save");
  EXPECT_EQ(ui.ScreenID(), "profiles");
  EXPECT_EQ(stored().UpdateChannel, "beta");
}

TEST_F(UnsavedChanges, HoldTheWindowOpenUntilTheyAreSaved) {
  UIDriver& ui = open();
  editSettings();
  ui.RequestClose();
  ui.Press(engine::Key::Escape);
  {
    const FileFaults faults([](const FileOperation&) { return true; });
    ui.RequestClose();
    ui.Click("Save");
    EXPECT_TRUE(ui.Shows("Settings could not be saved"));
  }
  ui.RequestClose();
  EXPECT_FALSE(ui.Stopped());
  ui.Click("Save");
  EXPECT_TRUE(ui.Stopped());
  EXPECT_EQ(stored().UpdateChannel, "beta");
}

}  // namespace
}  // namespace velqor::ui
