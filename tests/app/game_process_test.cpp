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
