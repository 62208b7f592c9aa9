/*
 * Runs installs, updates, rollbacks and loader changes through the App, and compares its messages
 * and rows with the files on disk. A test publishes packages, lets the app learn of them by
 * opening online or by checking for updates, starts a task and waits for it with Finish. A refusal
 * is returned by the call itself, while a failure inside a started task shows in the snapshot that
 * Finish returns. Changes made to the disk behind the app's back need a Rescan before its rows can
 * show them. Two hooks on MoveFileExW make an install fail at a chosen file, and other tests open
 * a second App on the same data folder.
 */
#include <windows.h>

#include <chrono>

#include "app/scans.h"
#include "app/state.h"
#include "base/path/path.h"
#include "core/game/launch.h"
#include "core/patches/index.h"
#include "core/patches/probe.h"
#include "core/peversion/peversion.h"
#include "platform/files/files.h"
#include "support/app/app_fixture.h"
#include "support/import_hook.h"
#include "support/matchers.h"

namespace velqor::app {
namespace {

using namespace support;
using namespace testing;

TEST(Installs, RefusalsChangeNothing) {
  AppFixture fixture;
  fixture.Game().AddModule({"local"});
  fixture.Service().PublishModule({"early"}, "orvik", R"({"channel": "beta"})");
  fixture.Service().PublishModule({"fog"});
  // Opened without the service first, as there must be no catalog for this refusal.
  EXPECT_THAT(fixture.Open().InstallPatch("fog"), FailsWith("update catalog is not available"));
  EXPECT_THAT(fixture.App().InstallLoader(), FailsWith("update catalog is not available"));

  App& app = fixture.OpenOnline();
  const uint64_t revision = app.Revision();
  // Three ways of not being on offer: published in the beta channel, present only in the game
  // folder, and known nowhere.
  for (const char* id : {"early", "local", "absent"}) {
    EXPECT_THAT(app.InstallPatch(id), FailsWith("patch is not present in the selected update channel")) << id;
  }
  EXPECT_THAT(app.InstallLoader(), FailsWith("loader is not present in the update catalog"));
  EXPECT_THAT(app.RollbackPatch("fog"), FailsWith("patch is not installed"));
  EXPECT_THAT(app.RollbackPatch("local"), FailsWith("no rollback backup is available"));
  // Compared before the game is started, since a running game is itself a change to the snapshot.
  EXPECT_EQ(app.Revision(), revision);

  fixture.Game().StartGame();
  EXPECT_THAT(app.InstallPatch("fog"), FailsAs(patches::ErrPatchesLocked));
  EXPECT_THAT(app.LaunchGame(), FailsAs(game::ErrGameRunning));
  // Nothing waits for the monitor here, so the running game has to be in view as soon as the calls
  // were refused.
  EXPECT_TRUE(app.Snapshot().Game.Running);
  // The refusals came before a download: no package file was asked for.
  EXPECT_THAT(fixture.Service().Requests(CatalogService::FilesPath), IsEmpty());

  const std::string log = fixture.Log();
  for (const std::string& refusal :
       std::vector<std::string>{"install early refused: patch is not present in the selected update channel",
                                "install loader refused: loader is not present in the update catalog",
                                "rollback fog refused: patch is not installed",
                                fmt::format("install fog refused: {}", patches::ErrPatchesLocked),
                                fmt::format("launch refused: {}", game::ErrGameRunning)}) {
    EXPECT_THAT(log, HasSubstr(refusal));
  }
}

TEST(Installs, ADisabledPatchStaysDisabledAndAFailureIsReported) {
  AppFixture fixture;
  fixture.Game().AddModule({"fog"}, false);
  fixture.Service().PublishModule({"fog", "2.0"});
  fixture.Service().PublishModule({"rain"});
  App& app = fixture.OpenOnline();

  // The tampered file is found out only after the download has begun, so the call starts a task
  // and the failure is told by its final snapshot.
  fixture.Service().Misbehave(CatalogService::FilesPath, Fault::Tamper);
  const Snapshot failed = fixture.Finish(app.InstallPatch("fog"));
  EXPECT_THAT(failed.Message, StartsWith("Installation failed: "));
  EXPECT_EQ(failed.MessageKind, MessageKind::Error);

  fixture.Service().Behave();
  fixture.Finish(app.InstallPatch("fog"));
  EXPECT_EQ(fixture.Row("fog").Version, "2.0");
  EXPECT_FALSE(fixture.Row("fog").Enabled);
  // Nothing of rain was there before, so its rollback removes it, and the message names no version
  // to which it went back.
  fixture.Finish(app.InstallPatch("rain"));
  EXPECT_EQ(fixture.Finish(app.RollbackPatch("rain")).Message, "Rolled back rain.");
  EXPECT_FALSE(fixture.Row("rain").Installed);
}

// The row still offers Rollback, from 1.0's backup, but what 2.0 replaced is gone with its own; a tuned INI file stays.
TEST(Installs, ARollbackSaysWhatItLeftAsItWas) {
  AppFixture fixture;
  const auto publishFog = [&](const std::string& version) {
    fixture.Service().PublishPatch({"fog", version, {{"velqor/fog.qvp", MakeModule({"fog", version})}}});
  };
  publishFog("1.0");
  fixture.Service().PublishPatch(
      {"rain", "1.0", {{"velqor/rain.qvp", MakeModule({"rain"})}, {"velqor/rain.ini", "drops=1"}}});
  App& app = fixture.OpenOnline();
  fixture.Finish(app.InstallPatch("fog"));
  publishFog("2.0");
  fixture.CheckUpdates();
  fixture.Finish(app.InstallPatch("fog"));
  // The index names the backup of the last install, here that of 2.0. Removing its folder leaves
  // 1.0's backup as the only one, and using that for the rollback would undo the wrong install.
  const std::string last = Must(patches::LoadIndex(fixture.Paths().InstalledIndexFile)).Get("fog")->BackupID;
  Must(files::RemoveAll(path::Join(fixture.Paths().BackupsDir, last)));
  fixture.Rescan();
  // Taken after the update and before the rollback, so that the refused rollback can be held
  // against every file in the game folder.
  const Tree updated = fixture.Game().Files();

  ASSERT_TRUE(fixture.Row("fog").CanRollback);
  const Snapshot refused = fixture.Finish(app.RollbackPatch("fog"));
  EXPECT_EQ(refused.Message,
            "The backup of the last install of fog is gone or cannot be read, so nothing was rolled back.");
  EXPECT_EQ(refused.MessageKind, MessageKind::Error);
  EXPECT_EQ(fixture.Game().Files(), updated);
  EXPECT_EQ(fixture.Row("fog").Version, "2.0");

  fixture.Finish(app.InstallPatch("rain"));
  // The rollback would remove rain.ini together with the module, as the install brought both; the
  // edit after the install is what makes it stay.
  fixture.Game().Write("velqor/rain.ini", "drops=7");
  EXPECT_EQ(fixture.Finish(app.RollbackPatch("rain")).Message,
            "Rolled back rain.\nvelqor/rain.ini was changed since its install, so the rollback kept it.");
  EXPECT_EQ(ReadFile(fixture.Game() / "velqor/rain.ini"), "drops=7");
}

// fog 2.0 merged fogsky into its own module, and the player has edited fog's data file since 1.0.
TEST(Installs, AnUpdateSaysWhatItKeptOfThePreviousInstall) {
  AppFixture fixture;
  fixture.Service().PublishPatch({"fog",
                                  "1.0",
                                  {{"velqor/fog.qvp", MakeModule({"fog"})},
                                   {"velqor/fogsky.qvp", MakeModule({"fogsky"})},
                                   {"data/fog.dat", "1"}}});
  App& app = fixture.OpenOnline();
  fixture.Finish(app.InstallPatch("fog"));
  fixture.Game().Write("data/fog.dat", "edited");
  // Version 2.0 has neither fogsky.qvp nor fog.dat. The first is as it was installed, so the
  // update removes it; the second was edited, so it stays and is named in the message.
  fixture.Service().PublishPatch({"fog", "2.0", {{"velqor/fog.qvp", MakeModule({"fog", "2.0"})}}});
  // The app works from the catalog that it loaded last and learns of 2.0 only through this check.
  fixture.CheckUpdates();

  const Snapshot updated = fixture.Finish(app.InstallPatch("fog"));
  EXPECT_EQ(updated.Message, "Installed fog 2.0.\ndata/fog.dat was changed since its install, so the update kept it.");
  EXPECT_EQ(FindRow(*updated.Patches, "fogsky"), nullptr);
  EXPECT_EQ(ReadFile(fixture.Game() / "data/fog.dat"), "edited");
}

// The player put fog 1.0 in by hand, under a name of their own, and the index has no record of it.
TEST(Installs, AnUpdateReplacesTheModuleThatTheRowShowed) {
  AppFixture fixture;
  // The module's own ID ties this file to the row of fog, not its file name.
  fixture.Game().Write("velqor/fog-1.0.qvp", MakeModule({"fog", "1.0"}));
  fixture.Service().PublishModule({"fog", "2.0"});
  App& app = fixture.OpenOnline();
  ASSERT_TRUE(fixture.Row("fog").HasUpdate);

  EXPECT_EQ(fixture.Finish(app.InstallPatch("fog")).Message, "Installed fog 2.0.");
  // Exactly one file may be left. Had fog-1.0.qvp stayed beside fog.qvp, two files would claim the
  // same ID.
  EXPECT_THAT(ReadTree(fixture.Game().PatchDir()), ElementsAre(Key("fog.qvp")));
  const PatchView row = fixture.Row("fog");
  EXPECT_EQ(row.Version, "2.0");
  EXPECT_FALSE(row.HasUpdate);
  EXPECT_EQ(row.FileConflict, "");

  // The hand-placed file went into the backup although the index did not know it, so it comes back
  // under the name that the player gave it.
  fixture.Finish(app.RollbackPatch("fog"));
  EXPECT_THAT(ReadTree(fixture.Game().PatchDir()), ElementsAre(Key("fog-1.0.qvp")));
}

// ORVIK's scan passes over a DROSK module, so the patch would be told as installed and never be loaded.
TEST(Installs, APackageForTheOtherGameIsRefused) {
  AppFixture fixture;
  // The contents are made as for any other module here, and the package is published for ORVIK;
  // only the extension .qzp marks the module as one for DROSK.
  fixture.Service().PublishPatch({"fog", "1.0", {{"velqor/fog.qzp", MakeModule({"fog"})}}});
  App& app = fixture.OpenOnline();

  const Snapshot refused = fixture.Finish(app.InstallPatch("fog"));
  EXPECT_EQ(refused.Message,
            "The package of fog brings velqor/fog.qzp, a module for DROSK, which ORVIK does not load, "
            "so nothing was installed.");
  EXPECT_EQ(refused.MessageKind, MessageKind::Error);
  // Neither the files nor the index may keep a trace, or the row would show a patch that the game
  // does not load.
  EXPECT_THAT(fixture.Game().Files(), Not(Contains(Key(StartsWith("velqor/")))));
  EXPECT_FALSE(Must(patches::LoadIndex(fixture.Paths().InstalledIndexFile)).Get("fog"));
}

TEST(Installs, AStalledDownloadBlocksChangesButNeitherCancelNorClose) {
  AppFixture fixture;
  fixture.Game().AddModule({"local"});
  fixture.Service().PublishModule({"fog"});
  App& app = fixture.OpenOnline();
  fixture.Service().Misbehave(CatalogService::FilesPath, Fault::StallBody);
  // Requests are counted over the whole test. The second round therefore waits for request 2;
  // waiting for 1 again would return at once, before its own download had begun.
  int downloads = 0;
  const auto startAndStall = [&] {
    Must(app.InstallPatch("fog"));
    fixture.Service().WaitForRequest(CatalogService::FilesPath, ++downloads);
    return app.Snapshot().Task;
  };

  const TaskState task = startAndStall();
  EXPECT_EQ(task.Label, "Installing fog");
  EXPECT_TRUE(task.Mutating && task.Cancellable);
  EXPECT_THAT(app.InstallPatch("fog"), FailsWith("another operation is already running"));
  EXPECT_THAT(app.LoadCatalogINI("fog", "fog.ini"), FailsWith("another operation is already running"));
  // The INI is empty, so this answer also shows that the running task is checked before the INI
  // itself.
  EXPECT_THAT(app.InstallCatalogINI({}, true), FailsWith("another operation is already running"));
  EXPECT_THAT(app.TogglePatch("local", false, true), FailsWith("wait for the current operation to finish"));
  EXPECT_THAT(app.LaunchGame(), FailsWith("wait for the current operation to finish"));
  app.CancelTask();
  const Snapshot cancelled = fixture.Finish({});
  // A cancellation that the player asked for and that was undone in full is told as information,
  // not as an error.
  EXPECT_EQ(cancelled.Message, "Installation cancelled; previous files were restored.");
  EXPECT_EQ(cancelled.MessageKind, MessageKind::Info);

  startAndStall();
  // The download is stalled again and would not end by itself, so Close has to cancel it. Two
  // seconds leave room for the undo, but not for waiting out the service.
  const auto before = std::chrono::steady_clock::now();
  app.Close();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
  EXPECT_FALSE(app.Snapshot().Task.Active);
}

// Once the first file has landed in the game folder, cancels the task and holds that file so that it cannot be undone.
struct Saboteur {
  // Stands in for a plain Win32 function and so has no object of its own; it reaches the test's
  // state through Current.
  static BOOL WINAPI Move(LPCWSTR from, LPCWSTR to, DWORD flags) {
    const BOOL moved = Current->Hook.Original()(from, to, flags);
    // Lets three kinds of move pass untouched: those that failed, those after the first file was
    // caught, and those whose target lies outside the ORVIK folder, such as journals or downloads.
    if (!moved || Current->Held || !std::wstring_view(to).contains(L"\\ORVIK\\")) return moved;
    // Shares reading only. While the handle is open, Windows lets nobody write, delete or rename
    // the file, which is what the undo would have to do.
    Current->Held = CreateFileW(to, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    Current->Victim.CancelTask();
    // Taken inside the move, while the install still runs, because the stage and the
    // "Cancelling..." detail are gone from the snapshot once the task has ended.
    Current->Interrupted = Current->Victim.Snapshot().Task;
    return moved;
  }

  explicit Saboteur(App& victim) : Victim(victim) { Current = this; }
  ~Saboteur() { CloseHandle(Held); }

  // One object at a time can be in use, since the hook finds it through this single pointer.
  static inline Saboteur* Current;
  App& Victim;
  // Null until the first file has landed, which also tells Move whether its work is done.
  HANDLE Held = nullptr;
  TaskState Interrupted;
  // Declared last and so destroyed first: the hook is gone before the members that Move uses.
  ImportHook<decltype(Move)> Hook{"MoveFileExW", Move};
};

// What could not be undone waits in view, with a sentence that says so and names the file that is held, and holds the
// folder back until a later change can take it back; that change tells it as the end of the undo.
TEST(Installs, ACancellationWhoseUndoFailsIsAFailure) {
  AppFixture fixture;
  fixture.Game().AddModule({"local"});
  // a.dat is the file that the message below names as held, so it is the first to land although
  // the package lists it second.
  fixture.Service().PublishPatch(
      {"fog", "1.0", {{"velqor/fog.qvp", MakeModule({"fog"})}, {"a.dat", "a"}, {"b.dat", "b"}}});
  App& app = fixture.OpenOnline();
  {
    // The block sets how long a.dat is held. Inside it the undo cannot end; after it the next
    // change can complete it.
    const Saboteur saboteur(app);
    const Snapshot ended = fixture.Finish(app.InstallPatch("fog"));
    EXPECT_TRUE(saboteur.Interrupted.Stage) << "the service's progress reaches the task";
    EXPECT_EQ(saboteur.Interrupted.Detail, "Cancelling...");
    // The player cancelled, yet this is told as a failure, because files of the unfinished install
    // are still in the game folder.
    EXPECT_THAT(ended.Message, StartsWith("Installation failed: operation cancelled (rollback failed: "));
    EXPECT_EQ(ended.MessageKind, MessageKind::Error);
    EXPECT_THAT(fixture.Log(), HasSubstr("install fog: operation cancelled (rollback failed: "));
    const std::string undoFailed =
        "The launcher did not finish installing fog, and its undo could not put every file back: ";
    EXPECT_THAT(ended.Waiting,
                ElementsAre(AllOf(Field(&WaitingChange::Operation, WaitingChange::Kind::Install),
                                  Field(&WaitingChange::Subject, "fog"), Field(&WaitingChange::Here, true),
                                  Field(&WaitingChange::Why,
                                        AllOf(StartsWith(undoFailed + "operation cancelled (rollback failed: "),
                                              EndsWith(".\nClose the game, or the program that has a.dat open, then "
                                                       "try again."))))));

    const auto heldBack = FailsWith(StartsWith(undoFailed));
    EXPECT_THAT(app.TogglePatch("local", false, true), heldBack);
    EXPECT_THAT(app.InstallPatch("fog"), heldBack);
    EXPECT_THAT(app.InstallCatalogINI({.Catalog = "x", .RelPath = "a.ini", .GameDir = fixture.Game().Path()}, true),
                heldBack);
    EXPECT_THAT(app.LaunchGame(), FailsAs(ErrChangeWaits));
    // Four refused attempts add no entries: the one change that waits is still the same.
    EXPECT_THAT(app.Snapshot().Waiting, SizeIs(1));
  }
  // The same call that was refused above first completes the undo and then disables local, and the
  // message tells both in that order.
  EXPECT_THAT(app.TogglePatch("local", false, true), Succeeds());
  const Snapshot settled = app.Snapshot();
  EXPECT_EQ(settled.Message,
            "The undo of installing fog that had failed is now complete; its previous files were put back.\nlocal "
            "disabled.");
  EXPECT_EQ(settled.MessageKind, MessageKind::Success);
  EXPECT_THAT(settled.Waiting, IsEmpty());
  fixture.Rescan();
  EXPECT_FALSE(fixture.Row("fog").Installed);
}

// The index cannot be saved, so the install is undone; its backup cannot be marked for a moment. Every file is back, so
// the folder stays open to changes, and the next one settles the backup.
struct HeldBackupRecord {
  static BOOL WINAPI Move(LPCWSTR from, LPCWSTR to, DWORD flags) {
    const std::wstring_view target = to;
    // The first attempt to save the index marks the start of the fault. Until then backup.json can
    // be written, so that the install has a backup from which its files are put back.
    if (target.ends_with(L"installed.json")) Current->Failed = true;
    if (Current->Failed && (target.ends_with(L"installed.json") || target.ends_with(L"backup.json"))) {
      // Fails as Windows does for a file that another program has open, with the error code set
      // before FALSE is returned.
      SetLastError(ERROR_SHARING_VIOLATION);
      return FALSE;
    }
    return Current->Hook.Original()(from, to, flags);
  }

  HeldBackupRecord() { Current = this; }

  // Move is static, so this pointer leads it to the one object in use.
  static inline HeldBackupRecord* Current;
  bool Failed = false;
  ImportHook<decltype(Move)> Hook{"MoveFileExW", Move};
};

TEST(Installs, AnUndoThatPutEveryFileBackLeavesTheFolderOpenToChanges) {
  AppFixture fixture;
  fixture.Game().AddModule({"local"});
  fixture.Service().PublishModule({"fog"});
  App& app = fixture.OpenOnline();
  {
    const HeldBackupRecord held;
    const Snapshot ended = fixture.Finish(app.InstallPatch("fog"));
    EXPECT_THAT(ended.Message, StartsWith("Installation failed: "));
    EXPECT_THAT(ended.Message, HasSubstr("the files were put back"));
  }
  // The difference from a failed undo: only the backup's record is unsettled and the game files
  // are all back, so the change is not refused.
  EXPECT_THAT(app.TogglePatch("local", false, true), Succeeds());
  EXPECT_EQ(app.Snapshot().Message, "local disabled.") << "the failure told of the undo already";
  fixture.Rescan();
  EXPECT_FALSE(fixture.Row("fog").Installed);
  // The backup of the undone install must not be offered as something to roll back to.
  EXPECT_THAT(app.RollbackPatch("fog"), FailsWith("patch is not installed"));
  fixture.Finish(app.InstallPatch("fog"));
  EXPECT_TRUE(fixture.Row("fog").Installed);
}

// A player who starts the launcher twice can change the game in one of them at a time.
TEST(Installs, ASecondLauncherOnTheSameFolderIsRefusedWhileTheFirstChangesTheGame) {
  AppFixture fixture;
  fixture.Game().AddModule({"local"});
  fixture.Service().PublishModule({"fog"});
  App& first = fixture.OpenOnline();
  // Opened on the first launcher's own folder, so both share the settings, the index and the
  // catalog on disk.
  const auto second = Must(App::Open(first.LauncherDir()));
  ASSERT_NE(FindRow(*second->Snapshot().Patches, "fog"), nullptr) << "the second has the cached catalog";

  // A download that does not end keeps the first launcher's change open for as long as the second
  // is tried.
  fixture.Service().Misbehave(CatalogService::FilesPath, Fault::StallBody);
  Must(first.InstallPatch("fog"));
  fixture.Service().WaitForRequest(CatalogService::FilesPath, 1);
  const auto refused = FailsWith("Another Velqor Launcher is changing a game folder; try again when it has finished.");
  EXPECT_THAT(second->InstallPatch("fog"), refused);
  EXPECT_THAT(second->TogglePatch("local", false, true), refused);
  EXPECT_THAT(second->InstallCatalogINI({.Catalog = "x", .RelPath = "a.ini", .GameDir = fixture.Game().Path()}, true),
              refused);
  // The refused toggle must leave the second window's own list as it was, too.
  EXPECT_TRUE(FindRow(*second->Snapshot().Patches, "local")->Enabled);

  first.CancelTask();
  fixture.Finish({});
  fixture.Service().Behave();
  EXPECT_THAT(second->TogglePatch("local", false, true), Succeeds());
}

// Until it holds the claim, a window may show what another launcher has changed since. Then it looks again, and acts
// only on the patch as the player saw it: never one install or one rollback more than they asked for.
TEST(Installs, ASecondWindowActsOnlyOnThePatchAsItShowedIt) {
  AppFixture fixture;
  fixture.Service().PublishModule({"fog", "1.0"});
  App& first = fixture.OpenOnline();
  const auto second = fixture.OpenAnother();
  // Returns a copy of the row as the second window has it at that moment, so each call looks at
  // the list afresh.
  const auto shown = [&] { return *FindRow(*second->Snapshot().Patches, "fog"); };
  const auto refused = FailsAs(ErrPatchListOutdated);

  fixture.Finish(first.InstallPatch("fog"));
  ASSERT_FALSE(shown().Installed);
  EXPECT_THAT(second->InstallPatch("fog"), refused);
  // The refusal itself brings the list up to date: a second click would now act on what the player
  // sees.
  EXPECT_EQ(shown().Version, "1.0") << "the list is shown again as it is";
  EXPECT_FALSE(second->Snapshot().Task.Active);

  fixture.Service().PublishModule({"fog", "1.1"});
  fixture.CheckUpdates();
  // Both windows check, so the second offers the update to 1.1 from its own list before the first
  // installs it.
  Finish(*second, second->CheckUpdates());
  ASSERT_TRUE(shown().HasUpdate);
  fixture.Finish(first.InstallPatch("fog"));
  EXPECT_THAT(second->InstallPatch("fog"), refused);
  EXPECT_EQ(shown().Version, "1.1");

  ASSERT_FALSE(Must(first.TogglePatch("fog", false, false)));
  // Both windows ask for the same state, off. The request is refused all the same, since the
  // second window still showed the patch as enabled.
  EXPECT_THAT(second->TogglePatch("fog", false, false), refused);
  EXPECT_FALSE(shown().Enabled);
  // Puts the patch back on, so that the rollbacks below start from an enabled one.
  ASSERT_FALSE(Must(first.TogglePatch("fog", true, false)));

  EXPECT_EQ(fixture.Finish(first.RollbackPatch("fog")).Message, "Rolled back fog to 1.0.");
  ASSERT_EQ(shown().Version, "1.1");
  // The second window still shows 1.1. Going ahead would roll back the install of 1.0 as well and
  // remove fog, one step more than was asked for.
  EXPECT_THAT(second->RollbackPatch("fog"), refused);
  EXPECT_EQ(shown().Version, "1.0");
  const std::string newest = fixture.Row("fog").RollbackBackup;
  // A rollback is tied to the backup that the row shows. Waiting until both windows name the same
  // one keeps the next call from being refused as outdated.
  WaitFor(*second, [&](const Snapshot& now) { return FindRow(*now.Patches, "fog")->RollbackBackup == newest; });
  // This time the list is current, so the install of 1.0 is undone and fog is gone.
  EXPECT_EQ(Finish(*second, second->RollbackPatch("fog")).Message, "Rolled back fog.");
  EXPECT_FALSE(shown().Installed);

  const std::string log = ReadFile(second->LogPath());
  for (const char* change : {"install fog", "toggle fog", "rollback fog"}) {
    EXPECT_THAT(log, HasSubstr(fmt::format("{} refused: {}", change, ErrPatchListOutdated.Text()))) << change;
  }
}

TEST(LoaderInstall, KeepsItsNameAndNeverReplacesAnotherToolsDLL) {
  AppFixture fixture("drosk");
  const GameFolder& game = fixture.Game();
  game.AddLoader("20240101", "ddraw.dll");
  // The module asks for exactly the version that is published, so the warning has to go when the
  // two are equal, not only when the loader is newer.
  game.AddModule({.ID = "fog", .MinLoaderVersion = "20250101"});
  game.Write("wsock32.dll", "somebody else's");
  fixture.Service().PublishLoader({.Version = "20250101", .Game = "drosk"});
  App& app = fixture.OpenOnline();
  EXPECT_THAT(fixture.Row("fog").LoaderWarning, Not(IsEmpty()));

  EXPECT_THAT(app.InstallLoaderAs("d3d9.dll"), FailsWith("unsupported loader DLL \"d3d9.dll\""));
  // The folder part of the second name makes no difference: both are answered with the bare name
  // of the DLL in the game folder.
  for (const char* name : {"wsock32.dll", "sub\\wsock32.dll"}) {
    EXPECT_THAT(
        app.InstallLoaderAs(name),
        FailsWith(
            "unknown DLL \"wsock32.dll\" was found in the game folder. Rename or move this DLL, then try again."));
  }
  const Snapshot updated = fixture.Finish(app.InstallLoader());
  EXPECT_EQ(updated.Message, "Installed Velqor loader 20250101.");
  // Without a name of its own the update takes over that of the installed loader, ddraw.dll.
  EXPECT_EQ(updated.Game.LoaderDLL, "ddraw.dll");
  EXPECT_EQ(fixture.Row("fog").LoaderWarning, "");

  // The loader moves to the new name instead of being added under it, so the game folder does not
  // end up with two.
  EXPECT_EQ(fixture.Finish(app.InstallLoaderAs("dinput.dll")).Game.LoaderDLL, "dinput.dll");
  EXPECT_FALSE(game.Files().contains("ddraw.dll"));
}

// DROSK's loader loads .qzp modules, and its special module is found among them.
TEST(Installs, DROSKsSpecialModuleIsUpdatedAndRolledBackInTheStateThatThePlayerChose) {
  AppFixture fixture("drosk");
  const auto publish = [&](const std::string& version) {
    fixture.Service().PublishPatch({.ID = "corvana",
                                    .Version = version,
                                    .Files = {{"dravqor/corvana.qzp", MakeModule({"corvana", version})}},
                                    .Game = "drosk"});
  };
  const GameFolder& game = fixture.Game();
  // The player's module has another file name and another ID than the package, and is switched
  // off. It still counts as the installed special module, so it is replaced and its state is taken
  // over.
  game.Write("dravqor/tuning.qzp.disabled", MakeModule({"corvana.parameters", "0.9"}));
  publish("1.0");
  App& app = fixture.OpenOnline();
  EXPECT_EQ(fixture.Finish(app.InstallPatch("corvana")).Message, "Installed corvana 1.0.");
  EXPECT_THAT(game.Files(),
              AllOf(Contains(Key("dravqor/corvana.qzp.disabled")), Not(Contains(Key("dravqor/tuning.qzp.disabled")))))
      << "the player's module is replaced, and stays off";

  publish("2.0");
  fixture.CheckUpdates();
  EXPECT_EQ(fixture.Finish(app.InstallPatch("corvana")).Message, "Installed corvana 2.0.");
  // Off before the first install, and off after the install, the update and the rollback: none of
  // these steps may switch the module on.
  EXPECT_FALSE(fixture.Row("corvana").Enabled);
  EXPECT_EQ(fixture.Finish(app.RollbackPatch("corvana")).Message, "Rolled back corvana to 1.0.");
  EXPECT_FALSE(fixture.Row("corvana").Enabled);
  EXPECT_EQ(fixture.Row("corvana").Version, "1.0");

  // After the rollback the receipt says 1.0, but the file now says 1.1. The install fails instead
  // of overwriting a module that the launcher did not put there.
  game.Write("dravqor/corvana.qzp.disabled", MakeModule({"corvana", "1.1"}));
  fixture.Rescan();
  EXPECT_EQ(fixture.Finish(app.InstallPatch("corvana")).Message,
            "Installation failed: Corvana version does not match its receipt");
}

// A module that the player or a virus scanner removed leaves nothing to replace, so it can be installed again.
TEST(Installs, TheSpecialModuleCanBeInstalledAgainOnceItIsGone) {
  AppFixture fixture;
  fixture.Service().PublishPatch({"corvana", "1.0", {{"velqor/corvana.qvp", MakeModule({"corvana"})}}});
  App& app = fixture.OpenOnline();
  fixture.Finish(app.InstallPatch("corvana"));
  ASSERT_FALSE(Must(app.TogglePatch("corvana", false, false)));
  // Switching the module off had renamed it, so the file to remove ends in .disabled. The index
  // still has its record of the install.
  Must(files::Remove(fixture.Game() / "velqor/corvana.qvp.disabled"));
  fixture.Rescan();

  EXPECT_EQ(fixture.Finish(app.InstallPatch("corvana")).Message, "Installed corvana 1.0.");
  // The new module is enabled although the old one was off: with the file gone there is no state
  // left to take over.
  EXPECT_TRUE(fixture.Game().Files().contains("velqor/corvana.qvp"));
  EXPECT_EQ(Must(patches::LoadIndex(fixture.Paths().InstalledIndexFile)).Get("corvana")->PrimaryFile,
            "velqor/corvana.qvp");
}

// The player installed the loader as winmm.dll, and another tool then brought its ddraw.dll.
TEST(LoaderInstall, AnUpdateReplacesTheLoaderAndNotAnotherToolsDLLOfAnEarlierName) {
  AppFixture fixture;
  const GameFolder& game = fixture.Game();
  // Real DLL contents from the test data, kept in a variable to be compared byte for byte at the
  // end.
  const std::string wrapper = Fixture("loader_bare.dll");
  game.AddLoader("20240101", "winmm.dll");
  game.Write("ddraw.dll", wrapper);
  fixture.Service().PublishLoader({.Version = "20250101"});
  App& app = fixture.OpenOnline();
  // Both DLLs have names that a loader can have, so the app has to tell its own from the other by
  // more than the name.
  EXPECT_EQ(app.Snapshot().Game.LoaderDLL, "winmm.dll");

  const Snapshot updated = fixture.Finish(app.InstallLoader());
  EXPECT_EQ(updated.Message, "Installed Velqor loader 20250101.");
  EXPECT_EQ(updated.Game.LoaderDLL, "winmm.dll");
  EXPECT_THAT(peversion::ReadFile(game / "winmm.dll"), Gives("20250101"));
  EXPECT_TRUE(ReadFile(game / "ddraw.dll") == wrapper) << "the other tool's DLL stays as it was";
  // Asking for the other tool's name outright is refused as well, so its DLL is not replaced by
  // request either.
  EXPECT_THAT(app.InstallLoaderAs("ddraw.dll"), FailsWith(HasSubstr("unknown DLL \"ddraw.dll\"")));
}

TEST(LoaderInstall, ANewNameNeverPutsAnOlderLoaderInPlace) {
  AppFixture fixture;
  const GameFolder& game = fixture.Game();
  const std::string newer = game.AddLoader("20260101");
  // The catalog has 20250101 and the game 20260101. Installing under a new name would put the
  // catalog's older file in place of the newer one.
  fixture.Service().PublishLoader({.Version = "20250101"});
  App& app = fixture.OpenOnline();
  const auto before = game.Files();

  EXPECT_THAT(app.InstallLoaderAs("winmm.dll"),
              FailsWith("The installed Velqor loader is newer than the catalog's, so its DLL name was not changed."));
  // Refused by the call itself, before a task is started or a file is moved.
  EXPECT_FALSE(app.Snapshot().Task.Active);
  EXPECT_EQ(game.Files(), before);
  EXPECT_THAT(peversion::ReadFile(newer), Gives("20260101"));
}

}  // namespace
}  // namespace velqor::app
