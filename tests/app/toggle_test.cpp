#include <windows.h>

#include "app/scans.h"
#include "core/patches/manager.h"
#include "platform/files/files.h"
#include "platform/win/win.h"
#include "support/app/app_fixture.h"
#include "support/matchers.h"

namespace velqor::app {
namespace {

using namespace support;
using namespace testing;

TEST(Toggle, TheRowsFollowTheRenameWithoutAScan) {
  AppFixture fixture("drosk");
  const std::string enabledPath = fixture.Game().AddModule({.ID = "corvana", .Name = "Corvana"});
  App& app = fixture.Open();
  const auto before = app.Snapshot().Patches;

  ASSERT_FALSE(Must(app.TogglePatch("CORVANA.PARAMETERS", false, false)));
  const auto toggled = app.Snapshot().Patches;
  EXPECT_EQ(toggled->at(0).RelPath, "dravqor/corvana.qzp.disabled");
  EXPECT_EQ(before->at(0).Path, enabledPath) << "an older snapshot stays as it was";
  EXPECT_EQ(*toggled, *fixture.Rescan().Patches);

  ASSERT_FALSE(Must(app.TogglePatch("corvana", true, false)));
  EXPECT_EQ(app.Snapshot().Message, "Corvana enabled.");
  EXPECT_EQ(*app.Snapshot().Patches, *before);
}

TEST(Toggle, RefusalsAndTheSameStateChangeNothing) {
  AppFixture fixture;
  fixture.Game().AddModule({"fog"});
  fixture.Game().AddModule({"twin"});
  fixture.Game().AddModule({"twin"}, false);
  App& app = fixture.Open();
  const uint64_t revision = app.Revision();
  const Tree files = fixture.Game().Files();

  EXPECT_FALSE(Must(app.TogglePatch("fog", true, false)));
  EXPECT_THAT(app.TogglePatch("absent", true, true), FailsWith("patch not found: absent"));
  EXPECT_THAT(app.TogglePatch("twin", false, true), FailsAs(patches::ErrConflictingPatchFiles));
  EXPECT_EQ(app.Revision(), revision);
  EXPECT_EQ(fixture.Game().Files(), files);
}

TEST(Toggle, AModuleThatWentAwayIsReportedAndTheFolderScannedAgain) {
  AppFixture fixture;
  const std::string module = fixture.Game().AddModule({"fog"});
  const std::string held = fixture.Game().AddModule({"rain"});
  App& app = fixture.Open();

  const HANDLE handle =
      CreateFileW(win::Widen(held).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  const auto toggled = app.TogglePatch("rain", false, false);
  CloseHandle(handle);
  ASSERT_FALSE(toggled);
  EXPECT_EQ(app.Snapshot().Message, "Cannot change patch state: " + toggled.error().Text());
  fixture.Rescan();  // what the failed toggle asked for, which must not land after the removal below

  Must(files::Remove(module));
  EXPECT_THAT(app.TogglePatch("fog", false, false), FailsAs(ErrPatchListOutdated));
  EXPECT_EQ(FindRow(*app.Snapshot().Patches, "fog"), nullptr);
}

// What another launcher changed since the list was shown can bring warnings that the player was never asked about.
TEST(Toggle, AsksAgainWhenAnotherLauncherHasChangedWhatWouldBreak) {
  AppFixture fixture;
  fixture.Game().AddModule({"base"});
  fixture.Game().AddModule({.ID = "wheels", .Dependencies = {{"base"}}}, false);
  App& app = fixture.Open();
  const auto other = fixture.OpenAnother();
  ASSERT_FALSE(Must(other->TogglePatch("wheels", true, false)));

  const auto asked = Must(app.TogglePatch("base", false, false));
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->ConfirmLabel, "Disable anyway");
  EXPECT_TRUE(fixture.Row("base").Enabled);
  EXPECT_TRUE(fixture.Row("wheels").Enabled) << "the list shows what the other launcher did";
  EXPECT_FALSE(Must(app.TogglePatch("base", false, true)));
  EXPECT_FALSE(fixture.Row("base").Enabled);
}

}  // namespace
}  // namespace velqor::app
