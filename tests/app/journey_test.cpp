#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/patches/probe.h"
#include "support/app/app_fixture.h"
#include "support/matchers.h"

namespace velqor::app {
namespace {

using namespace support;
using namespace testing;

TEST(Journey, FromTheFirstStartToAnotherProfile) {
  AppFixture fixture;
  const GameFolder& game = fixture.Game();
  game.AddModule({.ID = "base", .Name = "Base"});
  Module fog{.ID = "fog", .Version = "1.0", .Name = "Fog", .Dependencies = {{"base"}}};
  const auto publishFog = [&] {
    fixture.Service().PublishPatch(
        {"fog", fog.Version, {{"velqor/fog.qvp", MakeModule(fog)}, {"velqor/fog.ini", "density=" + fog.Version}}});
  };
  publishFog();
  fixture.Service().PublishLoader({"2.0.0"});

  App& app = fixture.Open();
  EXPECT_EQ(app.Snapshot().Message, "Found 1 patch files.");
  EXPECT_THAT(app.CheckUpdates(), FailsWith("network update checks are disabled in Settings"));
  EXPECT_THAT(fixture.Service().Requests(), IsEmpty());
  EXPECT_EQ(fixture.Finish(app.CompleteNetworkSetup(true, true)).Message, "Update catalog loaded: 1 packages.");

  EXPECT_EQ(fixture.Finish(app.InstallPatch("FOG")).Message, "Installed fog 1.0.");
  EXPECT_EQ(fixture.Row("fog").Status, PatchStatus::UpToDate);

  const auto question = Must(app.TogglePatch("base", false, false));
  ASSERT_TRUE(question);
  EXPECT_THAT(question->Details, ElementsAre("Fog depends on Base"));
  EXPECT_EQ(question->ConfirmLabel, "Disable anyway");
  EXPECT_TRUE(game.Files().contains("velqor/base.qvp"));
  EXPECT_FALSE(Must(app.TogglePatch("base", false, true)));
  EXPECT_EQ(app.Snapshot().Message, "Base disabled.");
  EXPECT_THAT(fixture.Log(), HasSubstr("forced patch state change base: Fog depends on Base"));
  const Tree beforeUpdate = game.Files();

  fog.Version = "1.1";
  publishFog();
  fixture.CheckUpdates();
  EXPECT_EQ(fixture.Row("fog").Action, PatchAction::Update);
  EXPECT_EQ(fixture.Finish(app.InstallPatch("fog")).Message,
            "Installed fog 1.1. INI file already exists and was preserved: velqor/fog.ini");
  EXPECT_EQ(fixture.Finish(app.RollbackPatch("fog")).Message, "Rolled back fog to 1.0.");
  EXPECT_EQ(fixture.Row("fog").Version, "1.0");
  EXPECT_EQ(game.Files(), beforeUpdate);

  const Snapshot withLoader = fixture.Finish(app.InstallLoader());
  EXPECT_EQ(withLoader.Message, "Installed Velqor loader 2.0.0.");
  EXPECT_EQ(withLoader.Loader.Status, LoaderStatus::UpToDate);

  const PendingINI pending = Must(app.LoadCatalogINI("fog", fixture.Row("fog").INIPaths.at(0)));
  fixture.Finish({});
  const CatalogINI ini = Must(pending.Poll().value());
  EXPECT_THAT(app.InstallCatalogINI(ini, false), FailsAs(ErrInstalledINIExists));
  EXPECT_EQ(ReadFile(Must(app.InstallCatalogINI(ini, true))), "density=1.0");
  EXPECT_THAT(app.ReadInstalledINI("velqor/fog.ini"), Gives("density=1.1"));

  ASSERT_THAT(app.LaunchGame(), Succeeds());
  EXPECT_EQ(app.Snapshot().Message, fmt::format("ORVIK started (PID {}).", game.WaitForGame().ProcessID));
  EXPECT_THAT(app.TogglePatch("base", true, false), FailsAs(patches::ErrPatchesLocked));
  game.StopGame();
  EXPECT_TRUE(app.Snapshot().Game.Running) << "within the grace period";
  EXPECT_EQ(fixture.WaitFor([](const Snapshot& now) { return !now.Game.Running; }).Message, "Game has exited.");

  const GameFolder other("drosk");
  other.AddModule({"rain"});
  ASSERT_THAT(app.SaveProfile({"second", "Second", "drosk", other.Path()}), Succeeds());
  const Snapshot switched = fixture.WaitFor([](const Snapshot& now) { return !now.Patches->empty(); });
  EXPECT_EQ(switched.Message, "Settings saved.");
  EXPECT_THAT(*switched.Patches, ElementsAre(Field(&PatchView::FileName, "rain.qzp")));
  EXPECT_EQ(switched.CatalogCount, 0u);

  ASSERT_THAT(app.SelectProfile(switched.Config.Profiles.front().ID), Succeeds());
  EXPECT_EQ(app.Snapshot().CheckState, UpdateCheckState::Cached);
  fixture.WaitFor([](const Snapshot& now) { return now.Patches->size() == 2; });
  app.Close();
  EXPECT_THAT(fixture.Log(), EndsWith("shutdown\n"));
}

TEST(Journey, OperationsFromManyThreadsLeaveTheRowsTrue) {
  AppFixture fixture;
  const GameFolder other;
  for (const GameFolder* game : {&fixture.Game(), &other}) {
    for (const char* id : {"a", "b", "c"}) game->AddModule({id});
  }
  fixture.Service().PublishModule({"c", "2.0"});
  App& app = fixture.OpenOnline();
  const std::string first = app.Snapshot().Config.ActiveProfileID;
  Must(app.SaveProfile({"other", "Other", "orvik", other.Path()}));

  // Each goes on until all have had their way several times.
  std::array<std::atomic<int>, 3> successes{};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  const auto enough = [&] { return std::ranges::all_of(successes, [](int count) { return count >= 8; }); };
  const auto repeat = [&](int pauseMilliseconds, auto action) {
    return std::jthread([&, pauseMilliseconds, action]() mutable {
      for (int round = 0; !enough() && std::chrono::steady_clock::now() < deadline; ++round) {
        action(round);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
      }
    });
  };
  const auto watch = [&, last = uint64_t{0}](int) mutable {
    const Snapshot now = app.Snapshot();
    EXPECT_GE(now.Revision, std::exchange(last, now.Revision));
    for (const PatchView& row : *now.Patches) {
      EXPECT_TRUE(!row.Installed || row.Path.starts_with(now.Game.Dir)) << row.Path;
    }
  };
  {
    const std::jthread threads[] = {
        repeat(1, watch),
        repeat(7, [&](int) { app.RefreshPatches(); }),
        repeat(5,
               [&](int round) { successes[0] += app.TogglePatch(round % 3 ? "a" : "c", round % 2, true).has_value(); }),
        repeat(170, [&](int) { successes[1] += app.InstallPatch("c").has_value(); }),
        repeat(230, [&](int) { app.CancelTask(); }),
        repeat(90, [&](int round) { successes[2] += app.SelectProfile(round % 2 ? "other" : first).has_value(); }),
    };
  }
  ASSERT_TRUE(enough());

  const auto summary = [](const Snapshot& snapshot) {
    std::vector<std::string> rows;
    for (const PatchView& row : *snapshot.Patches) {
      rows.push_back(fmt::format("{} {} {} {} {}", row.Path, row.RelPath, row.Version, row.Enabled, row.CanRollback));
    }
    return rows;
  };
  fixture.Finish({});
  app.Close();
  const auto kept = summary(app.Snapshot());
  EXPECT_EQ(kept, summary(fixture.Open().Snapshot()));
}

}  // namespace
}  // namespace velqor::app
