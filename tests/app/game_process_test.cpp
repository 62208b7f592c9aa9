#include <windows.h>

#include "app/state.h"
#include "base/path/path.h"
#include "core/fsutil/files.h"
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

// A second launcher on the same data folder died in an install after this one had started. The game is not started on
// the half-installed folder: what was left is put back first, or the launch waits until it can be.
TEST(GameProcess, TheGameStartsOnlyOnceWhatALauncherThatDiedLeftIsPutBack) {
  AppFixture fixture;
  App& app = fixture.Open();
  const std::string made = path::Join(fixture.Game().PatchDir(), "fog.qvp");
  fixture.LeaveDeadInstall(made);
  {
    const files::File held = Must(files::File::OpenAppend(made));
    EXPECT_THAT(app.LaunchGame(), FailsAs(ErrChangeWaits));
    EXPECT_THAT(app.Snapshot().Waiting, ElementsAre(Field(&WaitingChange::Here, true)));
    EXPECT_FALSE(app.Snapshot().Game.Running);
  }
  EXPECT_THAT(app.LaunchGame(), Succeeds());
  fixture.Game().WaitForGame();
  const Snapshot launched = app.Snapshot();
  EXPECT_THAT(launched.Message, StartsWith("The launcher stopped while installing fog; its previous files were put "
                                           "back.\nORVIK started (PID "));
  EXPECT_THAT(launched.Waiting, IsEmpty());
  EXPECT_FALSE(fsutil::Exists(made));
  fixture.Game().StopGame();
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
