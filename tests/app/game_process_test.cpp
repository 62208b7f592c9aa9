#include <windows.h>

#include "core/game/launch.h"
#include "platform/files/files.h"
#include "support/app/app_fixture.h"
#include "support/import_hook.h"
#include "support/matchers.h"

namespace velqor::app {
namespace {

using namespace support;
using namespace testing;

TEST(GameProcess, AGameStartedElsewhereIsNoticed) {
  AppFixture fixture;
  App& app = fixture.Open();
  fixture.Game().StartGame();
  fixture.WaitFor([](const Snapshot& now) { return now.Game.Running; });
  EXPECT_THAT(app.LaunchGame(), FailsAs(game::ErrGameRunning));
  fixture.Game().StopGame();
  EXPECT_EQ(fixture.WaitFor([](const Snapshot& now) { return !now.Game.Running; }).Message, "Game has exited.");
}

TEST(GameProcess, AFailedLaunchIsReported) {
  AppFixture fixture;
  App& app = fixture.Open();
  Must(files::Remove(fixture.Game().ExePath()));
  EXPECT_THAT(app.LaunchGame(), FailsWith(StartsWith("start ")));
  EXPECT_THAT(app.Snapshot().Message, StartsWith("Cannot launch game: start "));
  EXPECT_FALSE(app.Snapshot().Game.Running);
}

// A second launcher with a data folder of its own, pointed at the same game folder, neither changes it nor starts the
// game while the first moves files into it.
TEST(GameProcess, AnotherLauncherThatChangesTheGameFolderKeepsTheGameFromStarting) {
  AppFixture first;
  first.Game().AddModule({"local"});
  first.Service().PublishModule({"fog"});
  App& changing = first.OpenOnline();
  AppFixture second;
  second.Configure([&](config::Config& config) { config.Profiles[0].Path = first.Game().Path(); });
  App& other = second.Open();
  ASSERT_EQ(other.Snapshot().Game.Dir, first.Game().Path());

  first.Service().Misbehave(CatalogService::FilesPath, Fault::StallBody);
  Must(changing.InstallPatch("fog"));
  first.Service().WaitForRequest(CatalogService::FilesPath, 1);
  const auto refused = FailsWith("Another Velqor Launcher is changing a game folder; try again when it has finished.");
  EXPECT_THAT(other.LaunchGame(), refused);
  EXPECT_THAT(other.TogglePatch("local", false, true), refused);
  EXPECT_FALSE(other.Snapshot().Game.Running);

  changing.CancelTask();
  first.Finish({});
  first.Service().Behave();
  EXPECT_THAT(other.TogglePatch("local", false, true), Succeeds());
  EXPECT_THAT(other.LaunchGame(), Succeeds());
  first.Game().WaitForGame();
  first.Game().StopGame();
}

DWORD WINAPI refuseProcessList(int, void*, ULONG, ULONG*) { return STATUS_NO_MEMORY; }

TEST(GameProcess, NothingChangesWhileItCannotBeToldWhetherTheGameRuns) {
  AppFixture fixture;
  fixture.Game().AddModule({"fog"});
  App& app = fixture.Open();
  {
    const ImportHook refuse("NtQuerySystemInformation", refuseProcessList);
    EXPECT_THAT(app.TogglePatch("fog", false, true), FailsWith(StartsWith("check running game: ")));
    EXPECT_THAT(app.SaveSettings(app.Snapshot().Config), FailsWith(StartsWith("check running game: ")));
    fixture.WaitFor([](const Snapshot& now) { return !now.Game.RunningError.empty(); });
  }
  fixture.WaitFor([](const Snapshot& now) { return now.Game.RunningError.empty(); });
}

}  // namespace
}  // namespace velqor::app
