#include <windows.h>

#include <functional>

#include "base/json/json.h"
#include "base/path/path.h"
#include "core/fsutil/files.h"
#include "platform/files/files.h"
#include "support/app/app_fixture.h"
#include "support/import_hook.h"
#include "support/matchers.h"

namespace velqor::app {
namespace {

using namespace support;
using namespace testing;

TEST(Startup, TheFirstStartWritesTheDefaultsAndSaysWhereTheGameIsNot) {
  const TempDir dir;
  const auto app = Must(App::Open(dir.Path()));
  const Snapshot first = app->Snapshot();
  EXPECT_EQ(first.Revision, 0u);
  EXPECT_EQ(first.Message, "");
  EXPECT_TRUE(first.Config.NetworkSetupPending);
  EXPECT_THAT(first.Game.Warnings,
              ElementsAre("ORVIK was not found next to the launcher. Set the game path in Game Profiles."));
  EXPECT_THAT(ReadFile(app->Paths().ConfigFile), HasSubstr("network_setup_pending"));

  for (const Status& refused : {app->InstallPatch("a"), app->RollbackPatch("a"), app->InstallLoader()}) {
    EXPECT_THAT(refused, FailsWith("ORVIK installation is not configured"));
  }
  EXPECT_THAT(app->TogglePatch("a", true, true), FailsWith("ORVIK installation is not configured"));
  EXPECT_THAT(app->LaunchGame(), FailsWith("ORVIK installation not found: configure the game path in Settings"));
  EXPECT_THAT(app->ReadInstalledINI("a.ini"), FailsAs(io::ErrNotExist));
  app->CancelTask();
  app->RefreshPatches();
  app->Close();
  EXPECT_EQ(app->Revision(), 0u);
}

TEST(Startup, AConfiguredPathCountsFromTheLauncher) {
  AppFixture fixture;
  fixture.Configure([](config::Config& config) { config.Profiles[0].Path = "ORVIK"; });
  EXPECT_EQ(fixture.Open().Snapshot().Game.Dir, fixture.Game().Path());

  fixture.Configure([](config::Config& config) { config.Profiles[0].Path = "elsewhere"; });
  const GameState game = fixture.Open().Snapshot().Game;
  EXPECT_FALSE(game.Found);
  EXPECT_EQ(game.Dir, fixture.Game().Parent() / "elsewhere");
  EXPECT_THAT(game.Warnings, ElementsAre(StartsWith("Configured game path is not a ORVIK installation: ")));
}

TEST(Startup, AnInvalidConfigurationIsCopiedBeforeItIsOverwritten) {
  const TempDir dir;
  const std::string file = config::NewPaths(dir.Path()).ConfigFile;
  const std::string typo = R"({"profiles": [{"id": "mine"},]})";
  WriteFile(file, typo);
  const auto app = Must(App::Open(dir.Path()));
  EXPECT_THAT(app->Snapshot().Message,
              StartsWith("Configuration could not be loaded; defaults are in use: parse config"));

  Must(files::MkdirAll(file + ".bkp\\in the way"));
  EXPECT_THAT(app->CompleteNetworkSetup(false, false), FailsWith(StartsWith("save config: ")));
  EXPECT_TRUE(app->Snapshot().Config.NetworkSetupPending);
  EXPECT_EQ(ReadFile(file), typo);

  Must(files::RemoveAll(file + ".bkp"));
  EXPECT_THAT(app->CompleteNetworkSetup(false, false), Succeeds());
  EXPECT_THAT(app->CreateProfile("Second save"), Succeeds());
  EXPECT_EQ(ReadFile(file + ".bkp"), typo);
  EXPECT_THAT(ReadFile(app->LogPath()), HasSubstr("config.json.bkp"));
}

TEST(Startup, AnUnreadableConfigurationIsOnTheMessageLineUntilThePlayerActs) {
  AppFixture fixture;
  fixture.Game().AddModule({"fog"});
  fixture.Service().PublishModule({"fog"});
  WriteFile(fixture.Paths().ConfigFile, R"({"profiles": [)");
  App& app = fixture.Open();
  const Snapshot scanned = fixture.WaitFor([](const Snapshot& now) { return !now.Patches->empty(); });
  EXPECT_THAT(scanned.Message, StartsWith("Configuration could not be loaded; defaults are in use: parse config"));

  ASSERT_THAT(app.CompleteNetworkSetup(true, true), Succeeds());
  const Snapshot checked = fixture.Finish({});
  EXPECT_EQ(checked.CheckState, UpdateCheckState::OK) << "the check at start-up says nothing over it";
  EXPECT_EQ(checked.Message, "The unreadable configuration was kept as: " + fixture.Paths().ConfigFile + ".bkp");
  EXPECT_EQ(checked.MessageKind, MessageKind::Error);
  EXPECT_EQ(fixture.Rescan().Message, checked.Message);

  EXPECT_THAT(app.TogglePatch("fog", false, false), Succeeds());
  EXPECT_EQ(app.Snapshot().Message, "fog disabled.");
}

TEST(Startup, GoesOnWithoutALog) {
  const TempDir dir;
  Must(files::MkdirAll(config::NewPaths(dir.Path()).LogFile));
  const auto app = Must(App::Open(dir.Path()));
  EXPECT_THAT(app->Snapshot().Message, StartsWith("Cannot open log file: "));
  EXPECT_EQ(app->LogPath(), "");
}

HANDLE WINAPI refuseListing(LPCWSTR, FINDEX_INFO_LEVELS, void*, FINDEX_SEARCH_OPS, void*, DWORD) {
  SetLastError(ERROR_ACCESS_DENIED);
  return INVALID_HANDLE_VALUE;
}

TEST(Scans, AFolderThatCannotBeListedIsReportedAndKeepsTheRows) {
  AppFixture fixture;
  fixture.Game().AddModule({"fog"});
  const auto rows = fixture.Open().Snapshot().Patches;
  const ImportHook refuse("FindFirstFileExW", refuseListing);
  fixture.App().RefreshPatches();
  const Snapshot failed = fixture.WaitFor([](const Snapshot& now) { return now.MessageKind == MessageKind::Error; });
  EXPECT_THAT(failed.Message, StartsWith("Patch scan failed: "));
  EXPECT_EQ(failed.Patches, rows);
}

// What a launcher that died wrote down before a change.
void leaveJournal(const AppFixture& fixture, const std::string& madeFile, std::string_view subject = "fog",
                  std::string_view tag = "0123456789abcdef", int number = 20261229) {
  const std::string begin =
      fmt::format(R"({{"kind":"begin","operation":"install","subject":"{}","game_dir":{},"tag":"{}"}})", subject,
                  json::Marshal(fixture.Game().Path()), tag);
  const std::string remove = fmt::format(R"({{"kind":"remove","path":{}}})", json::Marshal(madeFile));
  WriteFile(path::Join(fixture.Paths().JournalDir, fmt::format("{}-101500-{}.journal", number, tag)),
            begin + "\n" + remove + "\n");
  WriteFile(madeFile, "new");
}

TEST(Startup, PutsBackWhatALauncherThatDiedHadChanged) {
  AppFixture fixture;
  const std::string made = path::Join(fixture.Game().PatchDir(), "fog.qvp");
  const std::string work = path::Join(fixture.Paths().DownloadsDir, "staging-fog-0123456789abcdef-1/a.dat");
  WriteFile(work, "staged");
  leaveJournal(fixture, made);

  App& app = fixture.Open();
  EXPECT_EQ(app.Snapshot().Message, "The launcher stopped while installing fog; its previous files were put back.");
  EXPECT_FALSE(fsutil::Exists(made));
  EXPECT_FALSE(fsutil::Exists(work));
  EXPECT_THAT(ReadTree(fixture.Paths().JournalDir), IsEmpty());
  EXPECT_THAT(fixture.Log(), HasSubstr("recovery: removed " + made));
}

// The newest first, as they were taken back, and none hides another.
TEST(Startup, TellsEveryChangeThatItPutBack) {
  AppFixture fixture;
  leaveJournal(fixture, path::Join(fixture.Game().PatchDir(), "rain.qvp"), "rain", "1111111111111111", 1);
  leaveJournal(fixture, path::Join(fixture.Game().PatchDir(), "fog.qvp"), "fog", "2222222222222222", 2);

  EXPECT_EQ(fixture.Open().Snapshot().Message,
            "The launcher stopped while installing fog; its previous files were put back.\n"
            "The launcher stopped while installing rain; its previous files were put back.");
}

TEST(Startup, RefusesChangesWhereSomethingCouldNotBePutBack) {
  AppFixture fixture;
  fixture.Game().AddModule({"local"});
  const std::string made = path::Join(fixture.Game().PatchDir(), "fog.qvp");
  leaveJournal(fixture, made);
  {
    const auto held = Must(files::File::OpenAppend(made));
    App& app = fixture.Open();
    EXPECT_THAT(app.Snapshot().Message, AllOf(StartsWith("The launcher stopped while installing fog, and not every "
                                                         "file could be put back: "),
                                              HasSubstr(made)));
    EXPECT_EQ(app.Snapshot().MessageKind, MessageKind::Error);
    EXPECT_THAT(app.TogglePatch("local", false, true),
                FailsWith(StartsWith("an interrupted change to the game folder could not be undone yet")));
    EXPECT_THAT(app.InstallLoader(),
                FailsWith(StartsWith("an interrupted change to the game folder could not be undone yet")));
  }
  fixture.Open();
  fixture.Rescan();
  EXPECT_FALSE(fsutil::Exists(made));
  EXPECT_THAT(fixture.App().TogglePatch("local", false, true), Succeeds());
}

// A claim that cannot be taken at the start says why on the message line, and what a launcher that died left waits
// with every change until it can be taken.
TEST(Startup, SaysWhyTheClaimCannotBeTaken) {
  AppFixture fixture;
  fixture.Game().AddModule({"local"});
  const std::string made = path::Join(fixture.Game().PatchDir(), "fog.qvp");
  leaveJournal(fixture, made);
  const std::string lock = path::Join(fixture.Paths().JournalDir, "changes.lock");
  Must(files::MkdirAll(lock));
  const std::string refusal =
      lock +
      " is a folder, so the launcher cannot make sure that no other launcher is changing a game "
      "folder. Remove that folder, then try again.";

  App& app = fixture.Open();
  const Snapshot scanned = fixture.WaitFor([](const Snapshot& now) { return !now.Patches->empty(); });
  EXPECT_EQ(scanned.Message, refusal) << "no scan hides it";
  EXPECT_EQ(scanned.MessageKind, MessageKind::Error);
  EXPECT_THAT(app.TogglePatch("local", false, true), FailsWith(refusal));
  EXPECT_TRUE(fsutil::Exists(made));

  Must(files::RemoveAll(lock));
  EXPECT_THAT(app.TogglePatch("local", false, true), Succeeds());
  EXPECT_FALSE(fsutil::Exists(made)) << "taken back first";
}

// A launcher that held the claim at this one's start, or a journal that could not be taken back then, leaves the
// recovery to the next change, which tells it as the start does, before its own outcome.
TEST(Changes, TellWhatTakingTheClaimPutBackBeforeTheirOutcome) {
  AppFixture fixture;
  fixture.Game().AddModule({"local"});
  fixture.Service().PublishModule({"fog"});
  fixture.Service().PublishLoader({.Version = "20250101"});
  App& app = fixture.OpenOnline();
  const std::string made = path::Join(fixture.Game().Path(), "stray.dat");
  const std::string recovered = "The launcher stopped while installing fog; its previous files were put back.";

  const struct {
    std::string_view Name;
    std::function<Snapshot()> Change;
    std::string Outcome;
  } changes[] = {
      {"toggle", [&] { return (Must(app.TogglePatch("local", false, false)), app.Snapshot()); }, "local disabled."},
      {"install", [&] { return fixture.Finish(app.InstallPatch("fog")); }, "Installed fog 1.0."},
      {"rollback", [&] { return fixture.Finish(app.RollbackPatch("fog")); }, "Rolled back fog."},
      {"loader", [&] { return fixture.Finish(app.InstallLoader()); }, "Installed Velqor loader 20250101."},
      {"INI",
       [&] {
         Must(app.InstallCatalogINI({.Catalog = "x", .RelPath = "a.ini", .GameDir = fixture.Game().Path()}, true));
         return app.Snapshot();
       },
       ""},
  };
  for (const auto& [name, change, outcome] : changes) {
    leaveJournal(fixture, made);
    const Snapshot told = change();
    EXPECT_EQ(told.Message, outcome.empty() ? recovered : recovered + "\n" + outcome) << name;
    EXPECT_NE(told.MessageKind, MessageKind::Error) << name;
    EXPECT_FALSE(fsutil::Exists(made)) << name;
  }
  EXPECT_EQ(fixture.Rescan().Message, recovered) << "no scan hides it";
}

// Notes, for each line of the log that names the patch "rain", whether the rows had it by then.
struct LogWitness {
  static BOOL WINAPI Write(HANDLE file, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
    if (std::string_view(static_cast<const char*>(data), size).contains("id=rain")) {
      Current->RowShown.push_back(FindRow(*Current->Victim.Snapshot().Patches, "rain") != nullptr);
    }
    return Current->Hook.Original()(file, data, size, written, overlapped);
  }

  explicit LogWitness(App& victim) : Victim(victim) { Current = this; }

  static inline LogWitness* Current;
  App& Victim;
  std::vector<bool> RowShown;
  ImportHook<decltype(Write)> Hook{"WriteFile", Write};
};

// Switches "fog" off as soon as a scan begins to list the folder, so that its result comes too late.
struct ScanSpoiler {
  static HANDLE WINAPI List(LPCWSTR name, FINDEX_INFO_LEVELS level, void* found, FINDEX_SEARCH_OPS search, void* filter,
                            DWORD flags) {
    if (GetCurrentThreadId() != Current->TestThread && std::exchange(Current->Armed, false)) {
      Must(Current->Victim.TogglePatch("fog", false, false));
    }
    return Current->Hook.Original()(name, level, found, search, filter, flags);
  }

  explicit ScanSpoiler(App& victim) : Victim(victim) { Current = this; }

  static inline ScanSpoiler* Current;
  App& Victim;
  const DWORD TestThread = GetCurrentThreadId();
  bool Armed = true;
  ImportHook<decltype(List)> Hook{"FindFirstFileExW", List};
};

TEST(Scans, LogOnlyWhatTheyApply) {
  AppFixture fixture;
  fixture.Game().AddModule({"fog"});
  App& app = fixture.Open();
  fixture.Game().AddModule({"rain"});
  const LogWitness witness(app);
  {
    const ScanSpoiler spoiler(app);
    app.RefreshPatches();
    fixture.WaitFor([](const Snapshot& now) { return now.Message == "fog disabled."; });
  }
  fixture.Rescan();
  app.Close();
  EXPECT_THAT(witness.RowShown, ElementsAre(true)) << "the scan that came too late says nothing";
  EXPECT_THAT(fixture.Log(), HasSubstr("patch found: id=fog version=1.0 enabled=false"));
}

}  // namespace
}  // namespace velqor::app
