#include <windows.h>

#include <chrono>
#include <thread>

#include "app/state.h"
#include "base/path/path.h"
#include "core/fsutil/files.h"
#include "core/game/launch.h"
#include "platform/files/files.h"
#include "platform/win/handle.h"
#include "platform/win/win.h"
#include "support/app/app_fixture.h"
#include "support/import_hook.h"
#include "support/matchers.h"
#include "support/modules.h"
#include "update/updater/change_claim.h"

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

// As a program might that opens a file without sharing it.
files::File holdAlone(const std::string& path) {
  win::Handle handle = win::Adopt(
      CreateFileW(win::Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) throw std::runtime_error("cannot open " + path);
  return files::File(std::move(handle), path);
}

// Another launcher on the data folder holds its claim while it changes another game folder, so nothing can be taken
// back now. What the journals say of this folder keeps the game from starting, though this window never heard of it,
// and so does a journal that cannot be read, which may be of any folder.
TEST(GameProcess, TheJournalsKeepTheGameFromStartingWhileAnotherLauncherChangesAnotherFolder) {
  for (const bool readable : {true, false}) {
    SCOPED_TRACE(readable ? "a journal of this folder" : "a journal that cannot be read");
    AppFixture fixture;
    App& app = fixture.Open();
    const GameFolder other;
    const std::string made = path::Join(fixture.Game().PatchDir(), "fog.qvp");
    const std::string journal = fixture.LeaveDeadInstall(made);
    {
      const std::optional<files::File> reader = readable ? std::nullopt : std::optional(holdAlone(journal));
      const auto changingOther = Must(updater::ChangeClaim::Take(fixture.Paths(), other.Path()));
      EXPECT_THAT(app.LaunchGame(), FailsAs(ErrChangeWaits));
      const Snapshot refused = app.Snapshot();
      EXPECT_THAT(refused.Waiting, ElementsAre(AllOf(Field(&WaitingChange::Here, true),
                                                     Field(&WaitingChange::Subject, readable ? "fog" : ""),
                                                     Field(&WaitingChange::Why, updater::ErrChangesClaimed.Text()))));
      EXPECT_FALSE(refused.Game.Running);
    }
    EXPECT_THAT(app.LaunchGame(), Succeeds());
    fixture.Game().WaitForGame();
    EXPECT_THAT(app.Snapshot().Waiting, IsEmpty());
    EXPECT_FALSE(fsutil::Exists(made));
    fixture.Game().StopGame();
  }
}

// The player put another copy of the game in the place of its folder while the launcher ran. To the launcher it is the
// same folder, which a change cut short there holds back.
TEST(GameProcess, AFolderPutInThePlaceOfTheGameFolderIsHeldBackAsItWas) {
  AppFixture fixture;
  App& app = fixture.Open();
  const std::string dir = fixture.Game().Path();
  Must(files::Rename(dir, dir + " old"));
  for (const auto& [name, bytes] : ReadTree(dir + " old")) WriteFile(path::Join(dir, name), bytes);

  const std::string made = path::Join(fixture.Game().PatchDir(), "fog.qvp");
  fixture.LeaveDeadInstall(made, MakeModule({"fog"}));
  const files::File held = Must(files::File::OpenAppend(made));
  EXPECT_THAT(app.LaunchGame(), FailsAs(ErrChangeWaits));
  EXPECT_THAT(app.Snapshot().Waiting, ElementsAre(Field(&WaitingChange::Here, true)));
  fixture.Rescan();
  EXPECT_EQ(fixture.Row("fog").Status, PatchStatus::CutShort);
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

// While the process list cannot be read, the game is neither said to have exited nor offered to start: it stays as it
// was last seen, and the launcher says that it cannot tell.
TEST(GameProcess, WhileTheProcessListCannotBeReadTheGameStaysAsItWasSeen) {
  AppFixture fixture;
  App& app = fixture.Open();
  fixture.Game().StartGame();
  fixture.WaitFor([](const Snapshot& now) { return now.Game.Running; });
  {
    const ImportHook refuse("NtQuerySystemInformation", refuseProcessList);
    const Snapshot blind = fixture.WaitFor([](const Snapshot& now) { return !now.Game.RunningError.empty(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // more than one look of the monitor
    for (const Snapshot& now : {blind, app.Snapshot()}) {
      EXPECT_TRUE(now.Game.Running);
      EXPECT_NE(now.Message, "Game has exited.");
    }
    EXPECT_THAT(app.LaunchGame(), Not(Succeeds()));
  }
  EXPECT_TRUE(fixture.WaitFor([](const Snapshot& now) { return now.Game.RunningError.empty(); }).Game.Running);
  fixture.Game().StopGame();
  EXPECT_EQ(fixture.WaitFor([](const Snapshot& now) { return !now.Game.Running; }).Message, "Game has exited.");
}

}  // namespace
}  // namespace velqor::app
