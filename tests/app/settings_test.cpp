/*
 * Checks how an App saves settings and profiles, by comparing what its snapshot shows with what
 * the configuration file holds afterwards. Each test builds its own fixture, opens the app on it,
 * copies the config out of a snapshot, edits the copy and hands it to a save. The saved config can
 * be read back at once, while patch rows that depend on a new folder scan are waited for.
 */
#include "support/app/app_fixture.h"
#include "support/matchers.h"

namespace velqor::app {
namespace {

using namespace support;
using namespace testing;

TEST(Settings, ARefusedSaveChangesNothing) {
  AppFixture fixture;
  App& app = fixture.Open();
  const Snapshot before = app.Snapshot();
  const std::string stored = ReadFile(fixture.Paths().ConfigFile);
  // Each edit breaks one field, and the start of the message tells which one was refused. The log
  // path "ORVIK" fails because it names the game folder, which cannot be opened as a file.
  const std::pair<void (*)(config::Config&), const char*> cases[] = {
      {[](config::Config& config) { config.Language = "fr"; }, "unsupported language \"fr\""},
      {[](config::Config& config) { config.Profiles[0].Path = "elsewhere"; }, "game path: "},
      {[](config::Config& config) { config.LogPath = "ORVIK"; }, "log file: "},
  };
  for (const auto& [edit, text] : cases) {
    // A fresh copy for each case, so that no refusal can come from the bad value of an earlier
    // one.
    config::Config edited = before.Config;
    edit(edited);
    EXPECT_THAT(app.SaveSettings(edited), FailsWith(StartsWith(text)));
  }
  EXPECT_EQ(app.Revision(), before.Revision);
  EXPECT_EQ(ReadFile(fixture.Paths().ConfigFile), stored);
}

TEST(Settings, TheDetectedFolderIsStoredAndTheLogMoves) {
  AppFixture fixture;
  fixture.Game().AddModule({"fog"});
  App& app = fixture.Open();
  config::Config edited = app.Snapshot().Config;
  // The path is relative and padded with spaces, yet the full path of the game folder must be
  // stored, both in the profile and as the game path.
  edited.Profiles[0].Path = " ORVIK ";
  edited.LogPath = "logs/moved.log";
  // The save succeeds but does not take this value over: it is empty afterwards.
  edited.SkippedLauncherVersion = "9.9.9";
  ASSERT_THAT(app.SaveSettings(edited), Succeeds());

  const config::Config saved = app.Snapshot().Config;
  EXPECT_EQ(saved.GamePath, fixture.Game().Path());
  EXPECT_EQ(saved.Profiles[0].Path, fixture.Game().Path());
  EXPECT_EQ(saved.SkippedLauncherVersion, "");
  EXPECT_EQ(config::Load(fixture.Paths().ConfigFile).Value, saved);
  EXPECT_THAT(ReadFile(fixture.Game().Parent() / "logs/moved.log"), HasSubstr("settings saved: game="));
  fixture.WaitFor([](const Snapshot& now) { return now.Patches->size() == 1; });
}

TEST(Settings, OnlyAnotherChannelDropsTheCatalog) {
  AppFixture fixture;
  fixture.Game().AddModule({"local"});
  fixture.Service().PublishModule({"fog"});
  App& app = fixture.OpenOnline();
  config::Config edited = app.Snapshot().Config;
  const auto save = [&] {
    Must(app.SaveSettings(edited));
    const Snapshot now = app.Snapshot();
    return std::pair(now.CheckState, now.Patches->size());
  };
  // The counts are rows: the module "local" in the folder plus "fog" from the catalog make 2.
  // Another language keeps both, "beta" leaves only "local", and going back to "stable" brings
  // "fog" back as Cached without another check.
  edited.Language = "de";
  EXPECT_THAT(save(), Pair(UpdateCheckState::OK, 2u));
  edited.UpdateChannel = "beta";
  EXPECT_THAT(save(), Pair(UpdateCheckState::Idle, 1u));
  edited.UpdateChannel = "stable";
  EXPECT_THAT(save(), Pair(UpdateCheckState::Cached, 2u));
}

TEST(Settings, AProfileWithoutAPathMayHaveNoGame) {
  AppFixture fixture("drosk");
  fixture.Game().AddModule({"fog"});
  App& app = fixture.Open();
  // The new profile becomes the active one, so the snapshot below no longer shows the folder of
  // the fixture's game.
  const config::GameProfile created = Must(app.CreateProfile(""));
  const Snapshot without = app.Snapshot();
  EXPECT_FALSE(without.Game.Found);
  EXPECT_THAT(without.Game.Warnings, ElementsAre("ORVIK was not found next to the launcher."));
  EXPECT_THAT(*without.Patches, IsEmpty());

  ASSERT_THAT(app.DeleteProfile(created.ID), Succeeds());
  fixture.WaitFor([](const Snapshot& now) { return now.Game.Found && now.Patches->size() == 1; });
}

// Two windows on one data folder, and a player who edits the file while they run: each save makes its one change to
// what the file holds then, and the window shows what the others saved.
TEST(Settings, ASaveMakesItsOneChangeToWhatTheFileHoldsThen) {
  AppFixture fixture;
  fixture.Configure([](config::Config& config) { config.NetworkSetupPending = false; });
  App& first = fixture.Open();
  const auto second = fixture.OpenAnother();
  const auto settingsOf = [](const App& app, const std::function<void(config::Config&)>& edit) {
    config::Config edited = app.Snapshot().Config;
    edit(edited);
    return edited;
  };

  EXPECT_EQ(Must(first.CreateProfile("Mine")).ID, "profile");
  EXPECT_EQ(Must(second->CreateProfile("Theirs")).ID, "profile-2");
  ASSERT_THAT(second->SaveSettings(settingsOf(*second, [](config::Config& config) { config.Language = "de"; })),
              Succeeds());
  // This window has not saved since the other one chose "de", so its copy may still say "en". The
  // language must stay "de" all the same, as only the channel was edited here.
  ASSERT_THAT(first.SaveSettings(settingsOf(first, [](config::Config& config) { config.UpdateChannel = "beta"; })),
              Succeeds());
  fixture.Configure([](config::Config& config) { config.Profiles.push_back({.ID = "edited", .Name = "Edited"}); });
  ASSERT_THAT(first.SaveProfile({.ID = "profile", .Name = "Renamed"}), Succeeds());

  const config::Config stored = config::Load(fixture.Paths().ConfigFile).Value;
  std::vector<std::string> names;
  for (const config::GameProfile& profile : stored.Profiles) names.push_back(profile.ID + " " + profile.Name);
  EXPECT_THAT(names, ElementsAre("default ORVIK", "profile Renamed", "profile-2 Theirs", "edited Edited"));
  EXPECT_EQ(stored.Language, "de");
  EXPECT_EQ(stored.UpdateChannel, "beta");
  // The other window created "profile-2" later, but the last save came from the window whose
  // active profile is "profile".
  EXPECT_EQ(stored.ActiveProfileID, "profile");
  EXPECT_EQ(first.Snapshot().Config, stored);
}

}  // namespace
}  // namespace velqor::app
