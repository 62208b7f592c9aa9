#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "app/state.h"
#include "base/json/json.h"
#include "base/path/path.h"
#include "core/fsutil/files.h"
#include "platform/files/files.h"
#include "platform/win/handle.h"
#include "platform/win/win.h"
#include "support/app/app_fixture.h"
#include "support/fat_volume.h"
#include "support/import_hook.h"
#include "support/matchers.h"
#include "support/modules.h"
#include "update/updater/change_claim.h"
#include "update/updater/journal_lines.h"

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

// Each window that started on the unreadable file keeps it, whatever the other saved over it since, and a copy of an
// earlier one is never written over.
TEST(Startup, TheUnreadableFileIsKeptWhateverTheWindowsAndSaves) {
  const TempDir dir;
  const std::string file = config::NewPaths(dir.Path()).ConfigFile;
  const auto keptAs = [](App& app) {
    EXPECT_THAT(app.CompleteNetworkSetup(false, false), Succeeds());
    const std::string message = app.Snapshot().Message;
    EXPECT_THAT(app.CreateProfile("Another save"), Succeeds());
    EXPECT_THAT(message, StartsWith("The unreadable configuration was kept as: "));
    return message.substr(message.find(": ") + 2);
  };

  WriteFile(file, "typo");
  const auto first = Must(App::Open(dir.Path()));
  const auto second = Must(App::Open(dir.Path()));
  EXPECT_EQ(keptAs(*first), file + ".bkp");
  EXPECT_EQ(keptAs(*second), file + ".bkp");
  EXPECT_EQ(ReadFile(file + ".bkp"), "typo");

  WriteFile(file, "another typo");
  const auto third = Must(App::Open(dir.Path()));
  WriteFile(file, "{}");  // mended by the player while the window is open
  EXPECT_EQ(keptAs(*third), file + ".2.bkp");
  EXPECT_EQ(ReadFile(file + ".2.bkp"), "another typo");
  EXPECT_EQ(ReadFile(file + ".bkp"), "typo");
}

// A player who edits the file by hand while a window is open, and makes a typo, would lose the edit to the window's
// next save, whatever the window started on. It is kept once, beside what the window itself could not load.
TEST(Startup, AHandEditThatCannotBeLoadedIsKeptBeforeASaveReplacesIt) {
  const std::string edit = R"({"profiles": [{"id": "drosk", "path": "D:\Games\DROSK"}]})";
  const struct {
    std::string_view Name;
    std::optional<std::string> AtTheStart;
    std::vector<std::string> Kept;  // the bytes of .bkp, .2.bkp and so on
  } cases[] = {
      {"an unreadable file", "typo", {"typo", edit}},
      {"a good file", R"({"network_enabled": false})", {edit}},
      {"no file", std::nullopt, {edit}},
  };
  for (const auto& start : cases) {
    SCOPED_TRACE(start.Name);
    const TempDir dir;
    const std::string file = config::NewPaths(dir.Path()).ConfigFile;
    if (start.AtTheStart) WriteFile(file, *start.AtTheStart);
    const auto app = Must(App::Open(dir.Path()));

    WriteFile(file, edit);
    ASSERT_THAT(app->CreateProfile("A save"), Succeeds());
    EXPECT_THAT(app->Snapshot().Message, StartsWith("The unreadable configuration was kept as: "));
    EXPECT_THAT(app->Snapshot().Message, EndsWith(file + (start.Kept.size() == 1 ? ".bkp" : ".2.bkp")));
    WriteFile(file, edit);  // and once more, as it was
    ASSERT_THAT(app->CreateProfile("Another save"), Succeeds());

    std::vector<std::string> kept;
    for (const std::string& copy : {file + ".bkp", file + ".2.bkp", file + ".3.bkp"}) {
      if (files::Stat(copy)) kept.push_back(ReadFile(copy));
    }
    EXPECT_EQ(kept, start.Kept);
    EXPECT_TRUE(config::Parse(ReadFile(file))) << "the window's own save stands";
  }
}

// As a backup or a virus scanner holds a file: not even for reading.
win::Handle holdAlone(const std::string& path) {
  win::Handle handle = win::Adopt(
      CreateFileW(win::Widen(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) throw std::runtime_error("cannot open " + path);
  return handle;
}

// Another program held the file while the window started, and let go before the player answered the first question.
// The window ran on the defaults, so the file is kept before the first save, and the save is made to what it holds.
TEST(Startup, AFileThatCouldNotBeReadAtTheStartIsKeptBeforeTheFirstSave) {
  AppFixture fixture;
  fixture.Configure([](config::Config& config) { config.Profiles.push_back({.ID = "rally", .Name = "Rally"}); });
  const std::string file = fixture.Paths().ConfigFile;
  const std::string stored = ReadFile(file);
  win::Handle held = holdAlone(file);
  App& app = fixture.Open();
  EXPECT_THAT(app.Snapshot().Message, StartsWith("Configuration could not be loaded; defaults are in use: "));
  EXPECT_FALSE(app.Snapshot().Config.Profile("rally"));
  held.reset();

  ASSERT_THAT(app.CompleteNetworkSetup(false, false), Succeeds());
  EXPECT_EQ(ReadFile(file + ".bkp"), stored);
  EXPECT_EQ(app.Snapshot().Message, "The unreadable configuration was kept as: " + file + ".bkp");
  EXPECT_TRUE(app.Snapshot().Config.Profile("rally"));
  EXPECT_FALSE(app.Snapshot().Config.NetworkSetupPending);
  EXPECT_EQ(config::Load(file).Value, app.Snapshot().Config);

  ASSERT_THAT(app.CreateProfile("Later"), Succeeds());
  EXPECT_EQ(app.Snapshot().Message, "Settings saved.");
  EXPECT_FALSE(files::Stat(file + ".2.bkp")) << "only the first save keeps it";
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

TEST(Startup, PutsBackWhatALauncherThatDiedHadChanged) {
  AppFixture fixture;
  const std::string made = path::Join(fixture.Game().PatchDir(), "fog.qvp");
  const std::string work = path::Join(fixture.Paths().DownloadsDir, "staging-fog-0123456789abcdef-1/a.dat");
  WriteFile(work, "staged");
  fixture.LeaveDeadInstall(made);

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
  fixture.LeaveDeadInstall(path::Join(fixture.Game().PatchDir(), "rain.qvp"), "new", "rain", "1111111111111111", 1);
  fixture.LeaveDeadInstall(path::Join(fixture.Game().PatchDir(), "fog.qvp"), "new", "fog", "2222222222222222", 2);

  EXPECT_EQ(fixture.Open().Snapshot().Message,
            "The launcher stopped while installing fog; its previous files were put back.\n"
            "The launcher stopped while installing rain; its previous files were put back.");
}

// What keeps a cut-short change from being taken back: it is undone when the returned holder goes.
struct Obstacle {
  std::string_view Name;
  std::function<std::shared_ptr<const void>(const AppFixture&, const std::string& made, const std::string& journal)>
      Hold;
  std::string_view Why;  // how the reason that the player reads begins
};

struct Undo {
  std::function<void()> Do;
  ~Undo() { Do(); }
};

std::shared_ptr<const void> claimFolderInTheWay(const AppFixture& fixture, const std::string&, const std::string&) {
  const std::string lock = path::Join(fixture.Paths().JournalDir, "changes.lock");
  Must(files::MkdirAll(lock));
  return std::make_shared<Undo>([lock] { Must(files::RemoveAll(lock)); });
}

std::shared_ptr<const void> holdTheFile(const AppFixture&, const std::string& made, const std::string&) {
  return std::make_shared<files::File>(Must(files::File::OpenAppend(made)));
}

// As a virus scanner might, sharing it only with other readers.
std::shared_ptr<const void> readTheJournal(const AppFixture&, const std::string&, const std::string& journal) {
  win::Handle handle = win::Adopt(CreateFileW(win::Widen(journal).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) throw std::runtime_error("cannot open " + journal);
  return std::make_shared<files::File>(std::move(handle), journal);
}

const Obstacle Obstacles[] = {
    {"the claim is a folder", claimFolderInTheWay, "is a folder, so the launcher cannot make sure"},
    {"the file is held", holdTheFile,
     "The launcher stopped while installing fog, and not every file could be put back"},
    {"a reader holds the journal", readTheJournal, "The launcher cannot take back an unfinished change, because"},
};

// Whatever keeps it, a change that was cut short stays in view, and the patch is not shown whole nor the game started,
// until the start, a change or a refresh takes it back once it can.
TEST(Waiting, ACutShortChangeStaysInViewUntilItIsPutBack) {
  const std::string recovered = "The launcher stopped while installing fog; its previous files were put back.";
  const struct {
    std::string_view Name;
    std::function<Snapshot(AppFixture&)> PutBack;
  } ways[] = {
      {"a change",
       [](AppFixture& fixture) {
         return (Must(fixture.App().TogglePatch("local", false, true)), fixture.App().Snapshot());
       }},
      {"the start", [](AppFixture& fixture) { return fixture.Open().Snapshot(); }},
      {"a refresh", [](AppFixture& fixture) { return (fixture.App().RefreshPatches(), fixture.App().Snapshot()); }},
  };
  for (const Obstacle& obstacle : Obstacles) {
    for (const auto& way : ways) {
      SCOPED_TRACE(fmt::format("{}, put back by {}", obstacle.Name, way.Name));
      AppFixture fixture;
      fixture.Game().AddModule({"local"});
      fixture.Service().PublishModule({"fog"});
      const std::string made = path::Join(fixture.Game().PatchDir(), "fog.qvp");
      const std::string journal = fixture.LeaveDeadInstall(made, MakeModule({"fog"}));
      {
        const auto held = obstacle.Hold(fixture, made, journal);
        App& app = fixture.OpenOnline();
        const auto waits = ElementsAre(AllOf(Field(&WaitingChange::Operation, WaitingChange::Kind::Install),
                                             Field(&WaitingChange::Subject, "fog"), Field(&WaitingChange::Here, true),
                                             Field(&WaitingChange::Why, HasSubstr(obstacle.Why))));
        EXPECT_THAT(app.Snapshot().Waiting, waits) << "after a catalog check";
        const PatchView row = fixture.Row("fog");
        EXPECT_EQ(row.Status, PatchStatus::CutShort);
        EXPECT_EQ(row.Action, PatchAction::None);

        EXPECT_THAT(app.LaunchGame(), FailsAs(ErrChangeWaits));
        EXPECT_THAT(app.TogglePatch("local", false, true), Not(Succeeds()));
        fixture.Rescan();
        EXPECT_THAT(app.Snapshot().Waiting, waits) << "after a refused launch, change and refresh";
        EXPECT_EQ(fixture.Row("fog").Status, PatchStatus::CutShort);
        EXPECT_TRUE(fsutil::Exists(made));
      }
      const Snapshot settled = way.PutBack(fixture);
      EXPECT_THAT(settled.Message, StartsWith(recovered));
      EXPECT_THAT(settled.Waiting, IsEmpty());
      EXPECT_FALSE(fsutil::Exists(made));
      fixture.Rescan();
      EXPECT_EQ(fixture.Row("fog").Status, PatchStatus::NotInstalled);
    }
  }
}

// A launcher that died after this one started left a change in another game folder, and one here whose file is held.
// A change here puts the other folder back, and says so beside its refusal.
TEST(Waiting, ARefusedChangeTellsWhatItPutBackElsewhere) {
  AppFixture fixture;
  fixture.Game().AddModule({"local"});
  App& app = fixture.Open();
  const GameFolder other;
  const std::string elsewhere = path::Join(other.Path(), "stray.dat");
  WriteFile(path::Join(fixture.Paths().JournalDir, "1-101500-1111111111111111.journal"),
            fmt::format("{{\"kind\":\"begin\",\"operation\":\"install\",\"subject\":\"rain\",\"game_dir\":{},"
                        "\"tag\":\"1111111111111111\"}}\n{{\"kind\":\"remove\",\"path\":{}}}\n",
                        json::Marshal(other.Path()), json::Marshal(elsewhere)));
  WriteFile(elsewhere, "left");
  const std::string made = path::Join(fixture.Game().PatchDir(), "fog.qvp");
  fixture.LeaveDeadInstall(made, "new", "fog", "2222222222222222", 2);

  const files::File held = Must(files::File::OpenAppend(made));
  EXPECT_THAT(app.TogglePatch("local", false, true),
              FailsWith(StartsWith("The launcher stopped while installing fog, and not every file")));
  const Snapshot refused = app.Snapshot();
  EXPECT_EQ(refused.Message, "The launcher stopped while installing rain; its previous files were put back.");
  EXPECT_FALSE(fsutil::Exists(elsewhere));
  EXPECT_THAT(refused.Waiting, ElementsAre(Field(&WaitingChange::Subject, "fog")));
}

// Another folder's change that waits is in view, and leaves the outcome of a change here as it is.
TEST(Waiting, AChangeHereKeepsItsOwnKindWhileAnotherFoldersChangeWaits) {
  AppFixture fixture;
  fixture.Game().AddModule({"local"});
  App& app = fixture.Open();
  const GameFolder other;
  const std::string journal = path::Join(fixture.Paths().JournalDir, "1-101500-1111111111111111.journal");
  WriteFile(journal, fmt::format("{{\"kind\":\"begin\",\"operation\":\"install\",\"subject\":\"rain\",\"game_dir\":{},"
                                 "\"tag\":\"1111111111111111\"}}\n",
                                 json::Marshal(other.Path())));
  const auto reader = readTheJournal(fixture, "", journal);
  Must(app.TogglePatch("local", false, true));
  const Snapshot toggled = app.Snapshot();
  EXPECT_EQ(toggled.Message, "local disabled.");
  EXPECT_EQ(toggled.MessageKind, MessageKind::Success);
  EXPECT_THAT(toggled.Waiting,
              ElementsAre(AllOf(Field(&WaitingChange::Subject, "rain"), Field(&WaitingChange::GameDir, other.Path()),
                                Field(&WaitingChange::Here, false))));
}

// The player moved the game folder after a change there was cut short, and chose it at its new place. The change can be
// put back only where it was made, so it waits in view there, and nothing is changed or started there, until the folder
// is back.
TEST(Waiting, AChangeCutShortFollowsItsGameFolderToWhereItWasMoved) {
  AppFixture fixture;
  fixture.Game().AddModule({"local"});
  const std::string dir = fixture.Game().Path();
  const std::string made = path::Join(fixture.Game().PatchDir(), "fog.qvp");
  fixture.LeaveDeadInstall(made, MakeModule({"fog"}));
  const std::string moved = dir + " moved";
  Must(files::Rename(dir, moved));
  fixture.Configure([&](config::Config& config) { config.Profiles[0].Path = moved; });

  App& app = fixture.Open();
  const auto waits = ElementsAre(AllOf(Field(&WaitingChange::Here, true), Field(&WaitingChange::Subject, "fog"),
                                       Field(&WaitingChange::Why, HasSubstr("while the folder was at " + dir + ","))));
  EXPECT_THAT(app.Snapshot().Waiting, waits);
  EXPECT_EQ(fixture.Row("fog").Status, PatchStatus::CutShort);
  EXPECT_THAT(app.LaunchGame(), FailsAs(ErrChangeWaits));
  EXPECT_THAT(app.TogglePatch("local", false, true),
              FailsWith(EndsWith("\nMove the game folder back to " + dir + ", then try again.")));
  EXPECT_THAT(app.Snapshot().Waiting, waits);

  Must(files::Rename(moved, dir));
  app.RefreshPatches();
  EXPECT_THAT(app.Snapshot().Message, StartsWith("The launcher stopped while installing fog; its previous files"));
  EXPECT_THAT(app.Snapshot().Waiting, IsEmpty());
  EXPECT_FALSE(fsutil::Exists(made));
}

// The player moved the game folder after a change there was cut short, and put another copy of the game in its place.
// With the profile at that copy, nothing of it is changed or held back, and no put-back is told. With the profile at
// the moved folder, the change waits there, and nothing is changed or started, until the two have changed places again.
TEST(Waiting, AChangeCutShortWaitsForItsOwnFolderWhileAnotherStandsInItsPlace) {
  AppFixture fixture;
  fixture.Game().AddModule({"local"});
  const std::string dir = fixture.Game().Path();
  const std::string made = path::Join(fixture.Game().PatchDir(), "fog.qvp");
  fixture.LeaveDeadInstall(made, MakeModule({"fog", "2.0"}));
  const std::string moved = dir + " moved";
  Must(files::Rename(dir, moved));
  for (const auto& [name, bytes] : ReadTree(moved)) WriteFile(path::Join(dir, name), bytes);
  WriteFile(made, MakeModule({"fog", "1.0"}));  // its own
  const Tree another = ReadTree(dir);

  App& atOldPlace = fixture.Open();
  EXPECT_THAT(atOldPlace.Snapshot().Waiting, IsEmpty());
  EXPECT_THAT(atOldPlace.Snapshot().Message, Not(HasSubstr("put back")));
  EXPECT_THAT(atOldPlace.TogglePatch("fog", false, true), Succeeds());
  EXPECT_THAT(atOldPlace.TogglePatch("fog", true, true), Succeeds());
  EXPECT_THAT(atOldPlace.LaunchGame(), Succeeds());
  fixture.Game().WaitForGame();
  fixture.Game().StopGame();
  fixture.WaitFor([](const Snapshot& now) { return !now.Game.Running; });
  EXPECT_EQ(ReadTree(dir), another);
  EXPECT_THAT(fixture.Log(), HasSubstr("waits for the game folder that stood at " + dir));

  fixture.Configure([&](config::Config& config) { config.Profiles[0].Path = moved; });
  App& app = fixture.Open();
  const auto waits = ElementsAre(AllOf(Field(&WaitingChange::Here, true), Field(&WaitingChange::Subject, "fog"),
                                       Field(&WaitingChange::Why, HasSubstr("another folder stands there now"))));
  EXPECT_THAT(app.Snapshot().Waiting, waits);
  EXPECT_EQ(fixture.Row("fog").Status, PatchStatus::CutShort);
  EXPECT_THAT(app.LaunchGame(), FailsAs(ErrChangeWaits));
  EXPECT_THAT(app.TogglePatch("local", false, true), FailsWith(HasSubstr("Move that other folder aside")));
  EXPECT_THAT(app.Snapshot().Waiting, waits);
  EXPECT_EQ(ReadTree(dir), another);

  Must(files::Rename(dir, dir + " aside"));
  Must(files::Rename(moved, dir));
  app.RefreshPatches();
  EXPECT_THAT(app.Snapshot().Message, StartsWith("The launcher stopped while installing fog; its previous files"));
  EXPECT_THAT(app.Snapshot().Waiting, IsEmpty());
  EXPECT_FALSE(fsutil::Exists(made));
  EXPECT_EQ(ReadTree(dir + " aside"), another);
}

// Another launcher holds the data folder's claim while it changes another game folder.
std::shared_ptr<const void> changeAnotherFolder(const AppFixture& fixture, const std::string&, const std::string&) {
  struct Changing {
    GameFolder Other;
    std::optional<updater::ChangeClaim> Claim;
  };
  auto changing = std::make_shared<Changing>();
  changing->Claim = Must(updater::ChangeClaim::Take(fixture.Paths(), changing->Other.Path()));
  return changing;
}

// On a FAT drive a folder's number is made from where its entry stands, so the game folder can be back at its path with
// another number after a change there was cut short, as after a defragmenter moved its entry. The change is its own all
// the same: whatever keeps it, it waits there, and the game is not started on its files, until it is put back there.
TEST(Waiting, OnADriveThatKeepsNoFolderNumbersAChangeCutShortIsPutBackAtItsPath) {
  const Obstacle obstacles[] = {
      {"nothing", nullptr, ""},
      Obstacles[1],  // the file is held
      {"another launcher changes another folder", changeAnotherFolder, updater::ErrChangesClaimed.Text()},
  };
  for (const Obstacle& obstacle : obstacles) {
    SCOPED_TRACE(obstacle.Name);
    std::optional<FatVolume> fat;  // goes after the App, whose threads ask it
    AppFixture fixture;
    fat.emplace(fixture.Game().Path());
    const std::string made = path::Join(fixture.Game().PatchDir(), "fog.qvp");
    const std::string journal = fixture.LeaveDeadInstall(made, MakeModule({"fog"}));
    fat->MoveEntry();
    if (obstacle.Hold) {
      const auto held = obstacle.Hold(fixture, made, journal);
      App& app = fixture.Open();
      EXPECT_THAT(app.Snapshot().Waiting,
                  ElementsAre(AllOf(Field(&WaitingChange::Subject, "fog"), Field(&WaitingChange::Here, true),
                                    Field(&WaitingChange::Why, HasSubstr(obstacle.Why)))));
      EXPECT_EQ(fixture.Row("fog").Status, PatchStatus::CutShort);
      fat->MoveEntry();
      EXPECT_THAT(app.LaunchGame(), FailsAs(ErrChangeWaits));
      EXPECT_TRUE(fsutil::Exists(made));
    }
    const Snapshot settled =
        obstacle.Hold ? (fixture.App().RefreshPatches(), fixture.App().Snapshot()) : fixture.Open().Snapshot();
    EXPECT_THAT(settled.Message,
                StartsWith("The launcher stopped while installing fog; its previous files were put back."));
    EXPECT_THAT(settled.Waiting, IsEmpty());
    EXPECT_FALSE(fsutil::Exists(made));
  }
}

// A launcher that died left a change here, and another window on the data folder, which could not put it back, now
// changes another game folder while it holds the claim. A window that starts meanwhile, refreshes, or is switched here
// from another profile's folder shows the change as waiting, though it could not look at it through a recovery of its
// own; it goes once a claim is taken.
TEST(Waiting, AWindowShowsWhatWaitsHereWhileAnotherLauncherHoldsTheClaim) {
  enum class Way { Start, Refresh, ProfileSwitch };
  for (const auto& [way, name] : {std::pair{Way::Start, "at the start"},
                                  {Way::Refresh, "at a refresh"},
                                  {Way::ProfileSwitch, "at a switch from another profile"}}) {
    SCOPED_TRACE(name);
    AppFixture fixture;
    const GameFolder other;
    const std::string made = path::Join(fixture.Game().PatchDir(), "fog.qvp");
    std::optional<updater::ChangeClaim> changingOther;
    const auto dieAndHold = [&] {
      fixture.LeaveDeadInstall(made, MakeModule({"fog", "2.0"}));
      changingOther = Must(updater::ChangeClaim::Take(fixture.Paths(), other.Path()));
    };
    std::string here;
    if (way == Way::ProfileSwitch) {
      fixture.Configure([&](config::Config& config) {
        here = config.Profiles.front().ID;
        config.Profiles.push_back({"other", "Other", "orvik", other.Path()});
        config.ActiveProfileID = "other";
      });
    }
    if (way != Way::Refresh) dieAndHold();
    App& app = fixture.Open();
    if (way == Way::Refresh) {
      dieAndHold();
      app.RefreshPatches();
    }
    if (way == Way::ProfileSwitch) {
      EXPECT_THAT(app.Snapshot().Waiting, IsEmpty()) << "nothing waits in the other folder";
      ASSERT_THAT(app.SelectProfile(here), Succeeds());
    }
    const auto waits = ElementsAre(AllOf(Field(&WaitingChange::Here, true), Field(&WaitingChange::Subject, "fog"),
                                         Field(&WaitingChange::Why, updater::ErrChangesClaimed.Text())));
    EXPECT_THAT(app.Snapshot().Waiting, waits) << "at once";
    for (int refresh = 0; refresh < 2; ++refresh) {
      const Snapshot shown = fixture.WaitFor([](const Snapshot& now) {
        const PatchView* row = FindRow(*now.Patches, "fog");
        return row && row->Status == PatchStatus::CutShort;
      });
      EXPECT_THAT(shown.Waiting, waits);
      app.RefreshPatches();
    }

    changingOther.reset();
    app.RefreshPatches();
    EXPECT_THAT(app.Snapshot().Message, StartsWith("The launcher stopped while installing fog; its previous files"));
    EXPECT_THAT(app.Snapshot().Waiting, IsEmpty());
    EXPECT_FALSE(fsutil::Exists(made));
  }
}

// The game holds its files, and would go on with half of them changed: what a launcher that died left is put back
// neither at the start nor by a refresh or a change while it runs, but as soon as it has closed.
TEST(Waiting, NothingIsPutBackUnderAGameThatRuns) {
  for (const bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "at the start" : "after the start");
    AppFixture fixture;
    fixture.Game().AddModule({"local"});
    const std::string made = path::Join(fixture.Game().PatchDir(), "fog.qvp");
    const std::string left = MakeModule({"fog", "2.0"});
    if (atStart) fixture.LeaveDeadInstall(made, left);
    fixture.Game().StartGame();
    App& app = fixture.Open();
    if (!atStart) fixture.LeaveDeadInstall(made, left);

    app.RefreshPatches();
    EXPECT_THAT(app.TogglePatch("local", false, true), Not(Succeeds()));
    EXPECT_THAT(app.LaunchGame(), Not(Succeeds()));
    const auto waits = ElementsAre(AllOf(
        Field(&WaitingChange::Here, true), Field(&WaitingChange::Subject, "fog"),
        Field(&WaitingChange::Why, EndsWith("cannot be put back yet.\nClose the game; its files are then put back by "
                                            "themselves."))));
    EXPECT_THAT(app.Snapshot().Waiting, waits);
    EXPECT_EQ(ReadFile(made), left);
    fixture.Rescan();
    EXPECT_EQ(fixture.Row("fog").Status, PatchStatus::CutShort);

    fixture.Game().StopGame();
    const Snapshot settled = fixture.WaitFor([](const Snapshot& now) { return now.Waiting.empty(); });
    EXPECT_THAT(settled.Message, StartsWith("The launcher stopped while installing fog; its previous files were put"));
    EXPECT_FALSE(fsutil::Exists(made));
    EXPECT_THAT(app.TogglePatch("local", false, true), Succeeds());
  }
}

// What a launcher that died wrote down before it installed `made` in that game folder, which it left.
void leaveDeadInstallIn(const AppFixture& fixture, const GameFolder& folder, const std::string& made) {
  constexpr std::string_view Tag = "fedcba9876543210";
  const files::Identity seen = Must(Must(files::File::Open(folder.Path())).Stat()).ID;
  WriteFile(path::Join(fixture.Paths().JournalDir, fmt::format("20261229-101500-{}.journal", Tag)),
            updater::beginLine({std::string(updater::InstallOperation), "rain", folder.Path(), seen}, Tag) +
                updater::actionLine({updater::UndoAction::Kind::Remove, made}));
  WriteFile(made, "new");
}

enum class Meanwhile { ACheckRuns, AnotherWindowHoldsTheClaim, NothingButInAnotherProfilesFolder };

class PutBackOnceTheGameHasClosed : public TestWithParam<Meanwhile> {};

// A change waits because the game runs from its folder, and the strip says that its files are put back once the game
// has closed. So they are, whatever the launcher does at that moment, and in whichever folder the change waits.
TEST_P(PutBackOnceTheGameHasClosed, WhateverRanMeanwhile) {
  const Meanwhile what = GetParam();
  AppFixture fixture;
  const GameFolder drosk("drosk");
  const bool elsewhere = what == Meanwhile::NothingButInAnotherProfilesFolder;
  const GameFolder& folder = elsewhere ? drosk : fixture.Game();
  const std::string made = path::Join(folder.PatchDir(), elsewhere ? "rain.qzp" : "fog.qvp");
  if (elsewhere) {
    fixture.Configure(
        [&](config::Config& config) { config.Profiles.push_back({"second", "Second", "drosk", drosk.Path()}); });
    leaveDeadInstallIn(fixture, drosk, made);
  } else {
    fixture.LeaveDeadInstall(made);
  }
  folder.StartGame();
  App& app = what == Meanwhile::ACheckRuns ? fixture.OpenOnline() : fixture.Open();
  const auto waitsForTheGame =
      ElementsAre(Field(&WaitingChange::Why, EndsWith("Close the game; its files are then put back by themselves.")));
  ASSERT_THAT(app.Snapshot().Waiting, waitsForTheGame);

  std::optional<updater::ChangeClaim> otherWindow;
  if (what == Meanwhile::ACheckRuns) {
    fixture.Service().Misbehave(CatalogService::CatalogPath, Fault::StallHeaders);
    Must(app.CheckUpdates());
  }
  if (what == Meanwhile::AnotherWindowHoldsTheClaim) otherWindow = Must(updater::ChangeClaim::Take(fixture.Paths()));
  folder.StopGame();
  if (!elsewhere) {
    fixture.WaitFor([](const Snapshot& now) { return !now.Game.Running; });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // more than one look of the monitor
    EXPECT_THAT(app.Snapshot().Waiting, waitsForTheGame) << "until it can be put back";
    EXPECT_TRUE(fsutil::Exists(made));
  }
  if (what == Meanwhile::ACheckRuns) fixture.Service().Behave();
  otherWindow.reset();

  const Snapshot settled = fixture.WaitFor([](const Snapshot& now) { return now.Waiting.empty(); });
  EXPECT_FALSE(fsutil::Exists(made));
  EXPECT_THAT(settled.Message, HasSubstr("The launcher stopped while installing"));
}

INSTANTIATE_TEST_SUITE_P(Waiting, PutBackOnceTheGameHasClosed,
                         Values(Meanwhile::ACheckRuns, Meanwhile::AnotherWindowHoldsTheClaim,
                                Meanwhile::NothingButInAnotherProfilesFolder));

// A game folder that went away, as one on a drive that was taken out, is said to be away, and holds no other back.
TEST(Waiting, AGameFolderThatWentAwayHoldsNoOtherBack) {
  AppFixture fixture;
  fixture.Game().AddModule({"local"});
  App& app = fixture.Open();
  const std::string dir = fixture.Game().Path();
  Must(files::Rename(dir, dir + " away"));
  const auto away = FailsWith(StartsWith("The game folder " + dir + " is not there."));
  EXPECT_THAT(app.TogglePatch("local", false, true), away);
  EXPECT_THAT(app.LaunchGame(), away);
  EXPECT_FALSE(app.Snapshot().HoldsChangesBack());
}

// A claim that cannot be taken at the start says why on the message line, and what a launcher that died left waits
// with every change until it can be taken.
TEST(Startup, SaysWhyTheClaimCannotBeTaken) {
  AppFixture fixture;
  fixture.Game().AddModule({"local"});
  const std::string made = path::Join(fixture.Game().PatchDir(), "fog.qvp");
  fixture.LeaveDeadInstall(made);
  const std::string lock = path::Join(fixture.Paths().JournalDir, "changes.lock");
  Must(files::MkdirAll(lock));
  const std::string refusal =
      lock +
      " is a folder, so the launcher cannot make sure that no other launcher is changing a game "
      "folder.\nRemove the folder " +
      lock + ", then try again.";

  App& app = fixture.Open();
  const Snapshot scanned = fixture.WaitFor([](const Snapshot& now) { return !now.Patches->empty(); });
  EXPECT_EQ(scanned.Message, refusal) << "no scan hides it";
  EXPECT_EQ(scanned.MessageKind, MessageKind::Error);
  EXPECT_THAT(app.TogglePatch("local", false, true), FailsWith(refusal));
  EXPECT_TRUE(fsutil::Exists(made));

  Must(files::RemoveAll(lock));
  EXPECT_THAT(app.TogglePatch("local", false, true), Succeeds());
  EXPECT_FALSE(fsutil::Exists(made)) << "taken back first";
  EXPECT_EQ(app.Snapshot().ChangesRefused, "");

  // With nothing that waits, the cause stays in view all the same, for no change can be made until it has gone.
  Must(files::MkdirAll(lock));
  App& again = fixture.Open();
  again.Notify("Something else happened.", MessageKind::Info);
  EXPECT_THAT(again.Snapshot().Waiting, IsEmpty());
  EXPECT_EQ(again.Snapshot().ChangesRefused, refusal);
  Must(files::RemoveAll(lock));
  again.RefreshPatches();
  EXPECT_EQ(again.Snapshot().ChangesRefused, "");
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
    fixture.LeaveDeadInstall(made);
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
