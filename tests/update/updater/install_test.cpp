/*
 * Installs small made-up packages into a sandbox game folder and checks what is left in the game
 * folder, the index record and the backup. A refused package must leave no trace, while one that
 * fails after files were changed is undone and keeps a backup marked as rolled back. FileFaults
 * sees file operations while it is in scope: its callback refuses one by returning true and lets
 * it pass by returning false. Tests that go on to recover or roll back close that scope first, so
 * that the later work meets no faults.
 */
#include <algorithm>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/hash.h"
#include "core/patches/format.h"
#include "platform/files/files.h"
#include "support/file_faults.h"
#include "support/signing.h"
#include "update/updater/archive_plan.h"
#include "update/updater/sandbox.h"

namespace velqor::updater {
namespace {

using namespace support;
using testing::AllOf;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::Property;
using testing::StartsWith;

class Install : public Sandbox {
 protected:
  // This holds only while the game folder has no files and there is no backup, so a test has to
  // make its refused installs before its first successful one.
  void expectRefused(const InstallRequest& request, const std::string& error) {
    EXPECT_THAT(install(request), FailsWith(StartsWith(error)));
    EXPECT_THAT(game(), IsEmpty());
    EXPECT_THAT(ReadTree(paths_.BackupsDir), IsEmpty());
    EXPECT_THAT(leftovers(), IsEmpty());
  }

  // The record is read from the disk because the service does not list a backup that is still
  // pending. With no backup folder at all, at(0) throws and the test fails.
  Backup onlyBackup() const {
    const std::string folder = Must(files::ReadDir(paths_.BackupsDir)).at(0).Name;
    return Must(parseBackup(ReadFile(path::Join(paths_.BackupsDir, folder, "backup.json"))));
  }

  // The names come in the tree's order, which the expected lists in the tests have to follow.
  std::vector<std::string> gameFiles() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : game()) names.push_back(name);
    return names;
  }
};

TEST_F(Install, RecordsWhatItDidAndLeavesTheUsersSettings) {
  writeGame({{"a.dat", "old"}, {"mine.ini", "mine"}});
  InstallRequest request = offer("Fog", "1.0", {{"a.dat", "new"}, {"b.dat", ""}, {"mine.ini", "x"}, {"new.ini", "y"}});
  request.Entry.PrimaryFile = "MINE.ini";
  // The game folder has no loader, so the required version cannot be checked. That gives a warning
  // and does not stop the install.
  request.Entry.MinLoaderVersion = "2";
  std::vector<Progress> reports;
  request.Progress = [&](const Progress& progress) { reports.push_back(progress); };
  const InstallResult result = Must(install(request));

  EXPECT_EQ(game(), (Tree{{"a.dat", "new"}, {"b.dat", ""}, {"mine.ini", "mine"}, {"new.ini", "y"}}));
  EXPECT_THAT(result.Warnings, ElementsAre("Cannot verify Velqor loader version (required 2)",
                                           "INI file already exists and was preserved: mine.ini"));
  EXPECT_THAT(result.BackupID, testing::MatchesRegex(R"(\d\d\d\d\d\d\d\d-\d\d\d\d\d\d-fog-\w\w\w\w)"));

  const patches::Record record = receipt("fog").value();
  const auto file = [](const char* name, std::string_view bytes) {
    return patches::FileRecord{name, fsutil::HashBytes(bytes), std::ssize(bytes)};
  };
  // The install time differs from run to run, so it is taken from the record itself; the other
  // fields are held against known values. The player's mine.ini is not among the files, since the
  // package's copy was never installed.
  EXPECT_EQ(record, (patches::Record{"Fog",
                                     "1.0",
                                     "",
                                     true,
                                     {file("a.dat", "new"), file("b.dat", ""), file("new.ini", "y")},
                                     record.InstalledAt,
                                     request.Entry.SHA256,
                                     result.BackupID}));
  EXPECT_EQ(onlyBackup().Status, "committed");
  // The old a.dat was there, with 3 bytes to give back. The other two were not, so their entries
  // carry a path alone, and undoing the install means removing them.
  EXPECT_THAT(onlyBackup().Files, ElementsAre(BackupFile{"a.dat", true, fsutil::HashBytes("old"), 3},
                                              BackupFile{"b.dat"}, BackupFile{"new.ini"}));

  // The lines below index as far as 9, so a shorter list has to end the test here.
  ASSERT_EQ(reports.size(), 10u);
  EXPECT_EQ(reports[0].Message, "Using cached archive");
  EXPECT_EQ(reports[5], (Progress{Stage::Extract, 5, 5, "Extracting package"}));
  EXPECT_EQ(reports[8], (Progress{Stage::Install, 3, 5, "Installing files"}));
  EXPECT_EQ(reports[9], (Progress{Stage::Done, 1, 1, "Installation complete"}));
}

TEST_F(Install, WritesABackupRecordThatOtherVersionsCanRead) {
  writeGame({{"a.ini", "mine"}});
  Must(install(offer("fog", "1.0", {{"a.ini", "x"}})));
  const std::string record = ReadFile(path::Join(Must(service_.LatestBackup("fog")).Dir, "backup.json"));
  // The only file in the package was kept as the player's, so the backup has no files, and that is
  // written as null. A first install has no earlier state either, so no member starting with
  // "previous_" appears.
  EXPECT_THAT(record, AllOf(StartsWith("{\n  \"schema_version\": 1,\n  \"id\": "), Not(HasSubstr("previous_")),
                            testing::EndsWith("\"was_enabled\": true,\n  \"files\": null\n}\n")));
}

TEST_F(Install, KeepsAPatchDisabledAndRemovesItsFormerModule) {
  Must(install(offer("fog", "1.0", {{"velqor/old.qvp", moduleBytes("fog", "1.0")}})));
  // The index still lists this module under its enabled name, and the update has to find it under
  // the disabled one.
  renameInGame("velqor/old.qvp", "velqor/old.qvp.disabled");
  writeGame({{"velqor/extra.qvp.disabled", "the other state of a file in the package"}});

  InstallRequest update = offerModule("fog", "2.0", {{"velqor/extra.qvp", "extra"}});
  update.Entry.PrimaryFile = "Velqor/Fog.qvp";
  // Only the primary module takes on the disabled state. The other module, extra.qvp, goes in
  // under its own name and replaces its disabled twin.
  update.WasEnabled = false;
  Must(install(update));
  EXPECT_THAT(gameFiles(), ElementsAre("velqor/extra.qvp", "velqor/fog.qvp.disabled"));
  EXPECT_EQ(receipt("fog")->PrimaryFile, "velqor/fog.qvp.disabled");
  EXPECT_EQ(receipt("fog")->Files.at(1).Path, "velqor/fog.qvp.disabled");
}

// The player put fog 1.0 into the patch folder by hand, so the index has no record of it; the row showed that module.
TEST_F(Install, AnUpdateReplacesTheModuleThatThePatchFolderShowed) {
  for (const std::string byHand : {"velqor/fog-1.0.qvp", "velqor/fog-1.0.qvp.disabled"}) {
    writeGame({{byHand, moduleBytes("fog", "1.0")}, {"velqor/fog-1.0.txt", "notes"}});
    const Tree before = game();
    InstallRequest update = offerModule("fog", "2.0");
    update.InstalledModule = byHand;
    // The state follows from the name: "velqor/fog-1.0.qvp.disabled" gives false, so version 2.0
    // must land as "velqor/fog.qvp.disabled". The text file beside it is no module and stays in
    // both rounds.
    update.WasEnabled = patches::IsEnabledPatchPath(byHand);
    Must(install(update));
    EXPECT_THAT(gameFiles(),
                ElementsAre("velqor/fog-1.0.txt", update.WasEnabled ? "velqor/fog.qvp" : "velqor/fog.qvp.disabled"))
        << byHand;
    EXPECT_EQ(receipt("fog")->Version, "2.0");

    Must(rollBack("fog"));
    EXPECT_TRUE(game() == before) << byHand;
    // The rollback has brought the module placed by hand back, and the second round must not find
    // it beside its own.
    Must(files::RemoveAll(patchDir_));
  }
}

// Only a module of the patch folder is one that the scan can have shown.
TEST_F(Install, AModuleOutsideThePatchFolderIsNoneThatTheUpdateReplaces) {
  writeGame({{"fog.qvp", moduleBytes("fog", "1.0")}});
  InstallRequest update = offerModule("fog", "2.0");
  update.InstalledModule = "fog.qvp";
  Must(install(update));
  EXPECT_THAT(gameFiles(), ElementsAre("fog.qvp", "velqor/fog.qvp"));
}

// fog 2.0 merged fogsky into its own module. What 1.0 brought and 2.0 lacks goes, but for what was changed since, what
// another patch has installed too, and what took the place of a file of the game's.
TEST_F(Install, AnUpdateTakesAwayWhatItsPackageNoLongerHas) {
  writeGame({{"data/sky.dat", "the game's"}});
  Must(install(offer("rain", "1.0", {{"velqor/rain.qvp", moduleBytes("rain", "1.0")}, {"data/shared.dat", "1"}})));
  Must(install(offerModule("fog", "1.0",
                           {{"velqor/fogsky.qvp", moduleBytes("fogsky", "1.0")},
                            {"data/fog.dat", "1"},
                            {"data/mist.dat", "1"},
                            {"data/shared.dat", "1"},
                            {"data/sky.dat", "1"},
                            {"velqor/fog.ini", "density=1"}})));
  // The player has switched this module off since the install, so its name on the disk differs
  // from the one in the index.
  renameInGame("velqor/fogsky.qvp", "velqor/fogsky.qvp.disabled");
  writeGame({{"data/mist.dat", "edited"}});
  const Tree first = game();

  const InstallResult updated = Must(install(offerModule("fog", "2.0")));
  // Rain still has shared.dat, and removing sky.dat would not bring back the game's own.
  EXPECT_THAT(gameFiles(), ElementsAre("data/mist.dat", "data/shared.dat", "data/sky.dat", "velqor/fog.ini",
                                       "velqor/fog.qvp", "velqor/rain.qvp"));
  // Only the edited file is reported as kept, although shared.dat, sky.dat and fog.ini stay as
  // well.
  EXPECT_THAT(updated.Kept, ElementsAre("data/mist.dat"));
  // The backup holds the module under the name it had when it was removed, so the rollback brings
  // it back switched off.
  EXPECT_THAT(Must(service_.LatestBackup("fog")).Record.Files,
              testing::Contains(Field(&BackupFile::Path, "velqor/fogsky.qvp.disabled")));

  Must(rollBack("fog"));
  EXPECT_TRUE(game() == first);
}

// The scan of ORVIK's patch folder passes over a DROSK module, so it would never be loaded.
TEST_F(Install, RefusesAModuleOfTheOtherGame) {
  // The arguments are the module, the game installed to and the other game, but the message names
  // the other game before the installed one.
  const auto refusal = [](const char* module, const char* game, const char* other) {
    return fmt::format(
        "The package of fog brings {}, a module for {}, which {} does not load, so nothing was installed.", module,
        other, game);
  };
  const auto withModule = [&](const std::string& relPath) {
    return offer("fog", "1.0", {{relPath, moduleBytes("fog", "1.0")}, {"data/fog.dat", "1"}});
  };
  EXPECT_THAT(install(withModule("velqor/fog.qzp")),
              AllOf(FailsAs(ErrPackageForOtherGame), FailsWith(refusal("velqor/fog.qzp", "ORVIK", "DROSK"))));
  InstallRequest drosk = withModule("velqor/fog.qvp.disabled");
  drosk.Game = "drosk";
  EXPECT_THAT(install(drosk), FailsWith(refusal("velqor/fog.qvp.disabled", "DROSK", "ORVIK")));
  EXPECT_THAT(game(), IsEmpty());
  EXPECT_THAT(ReadTree(paths_.BackupsDir), IsEmpty());
  EXPECT_FALSE(receipt("fog"));

  // Only the entry is exchanged, so the request still says "drosk", and the module refused above
  // for ORVIK now goes in.
  drosk.Entry = withModule("velqor/fog.qzp").Entry;
  Must(install(drosk));
  EXPECT_THAT(gameFiles(), ElementsAre("data/fog.dat", "velqor/fog.qzp"));
}

TEST_F(Install, HoldsThePrimaryModuleAgainstTheCatalog) {
  // The catalog says 1.2.0 and the genuine module says 1.2. These count as the same version, so
  // the correctly signed package below installs without a warning.
  const auto withModule = [&](const std::string& bytes) { return offer("fog", "1.2.0", {{"velqor/fog.qvp", bytes}}); };
  const std::string genuine = moduleBytes("fog", "1.2") + std::string(100 * io::KiB, 'x');
  expectRefused(withModule(SignFile(Key::Launcher, genuine)), "package primary module signature invalid: ");
  expectRefused(withModule(MakeModule({.ID = "Fog", .ABI = 2})),
                R"(package module id "Fog" does not match catalog id "fog")");
  expectRefused(withModule(moduleBytes("fog", "1.3")),
                R"(package module version "1.3" does not match catalog version "1.2.0")");

  // From here on the installs succeed. A module whose manifest is unreadable or has an empty
  // version gives only a warning, while a readable one that contradicts the catalog is refused
  // above.
  EXPECT_THAT(Must(install(withModule(SignFile(Key::Module, genuine)))).Warnings, IsEmpty());
  EXPECT_THAT(Must(install(withModule("no DLL"))).Warnings,
              ElementsAre(StartsWith("Package primary module has no readable QVManifest: ")));
  EXPECT_THAT(Must(install(withModule(MakeModule({.ID = "fog", .Version = "", .ABI = 2})))).Warnings,
              ElementsAre("Package module has an empty QVManifest version"));
}

TEST_F(Install, RefusesAnArchiveThatLies) {
  // The sound entry comes first, so an install that put files in place before it had looked at the
  // whole archive would leave velqor/a behind.
  const auto with = [&](const ZipEntry& entry) { return offerUnlisted("fog", {{"velqor/a", "fine"}, entry}); };
  expectRefused(with({"../evil.dll"}), R"(archive entry "../evil.dll": unsafe path)");
  expectRefused(with({.Name = "velqor/b", .Kind = ZipKind::Link}), R"(archive entry "velqor/b" is a symbolic link)");
  // Names that differ only in case count as the same file.
  expectRefused(with({"velqor/A"}), R"(duplicate archive entry "velqor/A")");
  expectRefused(offerUnlisted("fog", {{"a.qvp", "one"}, {"velqor/a.qvp", "other"}}), "open ");
  // The name velqor/a already belongs to a file, so no folder can be made there for b.
  expectRefused(with({"velqor/a/b"}), "mkdir ");
  expectRefused(with({.Name = "velqor/b", .Bytes = "abc", .ClaimedCRC = 1}), "extract velqor/b: ");
  // The archive claims 9 bytes for an entry that unpacks to one byte over the limit, so the limit
  // has to hold for the bytes that really come out.
  expectRefused(with({.Name = "velqor/b", .Bytes = std::string(MaxEntrySize + 1, 0), .ClaimedSize = 9}),
                "archive entry velqor/b exceeds the size limit");

  InstallRequest wrongHash = offer("fog", "1.0", {{"a.dat", "abc"}});
  // Both texts have three bytes, so the size cannot give the difference away and only the hash
  // can.
  wrongHash.Entry.Files[0].SHA256 = fsutil::HashBytes("abd");
  expectRefused(wrongHash, "file a.dat failed SHA-256 verification");
}

TEST_F(Install, NeedsUsableFoldersAndAStoppedGame) {
  const InstallRequest fine = offerModule("fog", "1.0");
  std::vector<InstallRequest> requests(4, fine);
  requests[0].GameDir = root_ / "none";
  expectRefused(requests[0], "The game folder " + requests[0].GameDir + " is not there.");
  // This path begins with the whole text of the game folder's path but is a sibling of it, so
  // comparing the beginnings of the two strings would wrongly take it for a folder inside.
  requests[1].PatchDir = gameDir_ + "2";
  expectRefused(requests[1], "patch directory is outside the game directory: ");
  requests[2].Entry.MinLauncherVersion = "1.1";
  expectRefused(requests[2], "update requires a newer launcher version");
  // The answer is yes at one question only, the first, second or third. With 2, the first is
  // answered no and the second yes. A refusal in each round shows that the install asks at least
  // three times, and that the game folder still has no files at the third.
  for (const int startsAt : {1, 2, 3}) {
    requests[3].GameRunning = [asked = 0, startsAt]() mutable { return ++asked == startsAt; };
    expectRefused(requests[3], std::string(patches::ErrPatchesLocked.Text()));
  }
  // This comes last because the folder stays and would stand in the way of the other requests. The
  // tree lists files only, so the game folder still counts as empty.
  Must(files::MkdirAll(inGame("velqor/fog.qvp")));
  expectRefused(fine, "installation target velqor/fog.qvp is a directory");
}

TEST_F(Install, UndoesAPackageWithAModuleInBothStates) {
  EXPECT_THAT(install(offerModule("fog", "1.0", {{"velqor/fog.qvp.disabled", "twin"}})),
              FailsWith("both fog.qvp and fog.qvp.disabled exist after installation"));
  EXPECT_THAT(game(), IsEmpty());
  // The twin is noticed only after the files are in place, so this install has to be undone and
  // its backup stays, unlike with a package refused beforehand.
  EXPECT_EQ(onlyBackup().Status, "rolled_back");
}

TEST_F(Install, UndoesAMoveThatFailedAfterReplacingItsTarget) {
  writeGame({{"a.dat", "old"}});
  const InstallRequest request = offer("fog", "1.0", {{"a.dat", "new"}});
  bool renameRefused = false;
  const FileFaults acrossDrives([&](const FileOperation& operation) {
    if (!operation.Path.ends_with("a.dat")) return false;
    // Two refusals work together. The first rename into the game folder fails, as between drives,
    // and exchange lets later ones through, which the undo may need. Then the staged file cannot
    // be deleted, so the move reports an error although the target already has the new bytes.
    if (operation.Function == "DeleteFileW") return operation.Path.contains("staging-");
    return operation.Function == "MoveFileExW" && operation.Path.contains("\\game\\") &&
           !std::exchange(renameRefused, true);
  });
  EXPECT_THAT(install(request), FailsWith(StartsWith("install a.dat: remove ")));
  EXPECT_EQ(game(), (Tree{{"a.dat", "old"}}));
}

TEST_F(Install, AFileInUseIsNoFailedUndo) {
  writeGame({{"a.dat", "old"}, {"b.dat", "old"}});
  const Tree before = game();
  // The open handle keeps b.dat from being replaced. It was never changed, so the undo has only
  // a.dat to put back and succeeds.
  const files::File inUse = Must(files::File::Open(inGame("b.dat")));
  EXPECT_THAT(install(offer("fog", "1.0", {{"a.dat", "new"}, {"b.dat", "new"}})),
              AllOf(FailsWith(StartsWith("install b.dat: ")), Not(FailsAs(ErrUndoFailed))));
  EXPECT_EQ(game(), before);
}

TEST_F(Install, AFailedUndoCanBeToldInsideACancellation) {
  writeGame({{"b.dat", "old"}});
  InstallRequest request = offer("fog", "1.0", {{"a.dat", "new"}, {"b.dat", "new"}, {"c.dat", "new"}});
  cancel::Source source;
  // The handle lives outside the callback so that b.dat is still held while the undo runs.
  std::optional<files::File> inUse;
  request.Progress = [&](const Progress& progress) {
    // At this report b.dat already has its new bytes and c.dat is not yet in place. Holding b.dat
    // and cancelling now makes its restore fail, while a.dat can still be removed.
    if (progress.Stage != Stage::Install || progress.Done != 2) return;
    inUse = Must(files::File::Open(inGame("b.dat")));
    source.Cancel();
  };
  EXPECT_THAT(service_.Install(source.Get(), request),
              AllOf(FailsAs(ErrCancelled), FailsAs(ErrUndoFailed),
                    FailsWith(StartsWith("operation cancelled (rollback failed: restore b.dat: "))));
  EXPECT_EQ(game(), (Tree{{"b.dat", "new"}})) << "the undo goes on after a failure";
}

// A power cut must find each file whole: it is on the disk before it gets its name in the game folder, and so is the
// record of how to take the change back.
TEST_F(Install, FlushesTheFileAndItsUndoBeforeEachMove) {
  writeGame({{"sky.dat", "grey"}});
  const InstallRequest request = offerModule("fog", "1.0", {{"sky.dat", "white"}, {"new/a.dat", "a"}});
  std::vector<FileOperation> operations;
  {
    const FileFaults watch([&](const FileOperation& operation) {
      operations.push_back(operation);
      return false;
    });
    Must(install(request));
  }
  // Only operations before the given index count, since a flush after the move would come too
  // late. Paths are compared without regard to case.
  const auto flushed = [&](size_t before, const std::string& path) {
    return std::any_of(operations.begin(), operations.begin() + before, [&](const FileOperation& operation) {
      return operation.Function == "FlushFileBuffers" && text::EqualFold(operation.Path, path);
    });
  };
  int moves = 0;
  for (size_t i = 0; i < operations.size(); ++i) {
    const FileOperation& move = operations[i];
    // Only moves that bring a file into the game folder matter here; other operations, and those
    // without a source, are passed over.
    if (move.Function != "MoveFileExW" || !move.Path.starts_with(gameDir_) || move.From.empty()) continue;
    ++moves;
    EXPECT_TRUE(flushed(i, move.From)) << move.From;
    // The search runs backwards from the operation just before the move. With 10 operations and
    // the move at index 4, rbegin plus 6 is index 3.
    const auto lastFlush = std::find_if(operations.rbegin() + (operations.size() - i), operations.rend(),
                                        [](const auto& operation) { return operation.Function == "FlushFileBuffers"; });
    ASSERT_NE(lastFlush, operations.rend());
    // The new file was flushed at some point before, but the journal has to be the very last
    // flush, so that the way back is on the disk when the name changes.
    EXPECT_THAT(lastFlush->Path, testing::EndsWith(".journal")) << move.Path;
  }
  // The package brings three files. Without this count the loop would also pass if it had found no
  // move at all.
  EXPECT_EQ(moves, 3);
}

// The next recovery, which comes before any other change, marks the backup, so that the install can be rolled back.
TEST_F(Install, StandsWhenItsBackupCannotBeCommitted) {
  writeGame({{"sky.dat", "grey"}});
  const Tree before = game();
  {
    int writes = 0;
    const FileFaults secondWrite([&](const FileOperation& operation) {
      // The record is put in place twice, first as pending and then as committed. The counter goes
      // up only for this file, so exactly the second write is refused.
      return operation.Function == "MoveFileExW" && operation.Path.ends_with("backup.json") && ++writes == 2;
    });
    EXPECT_THAT(Must(install(offerModule("fog", "1.0", {{"sky.dat", "white"}}))).Warnings,
                ElementsAre(StartsWith("Installation succeeded but backup metadata could not be committed yet: ")));
  }
  EXPECT_EQ(onlyBackup().Status, "pending");
  EXPECT_THAT(service_.BackupIDs(), IsEmpty());

  // The install was complete, so recovery keeps it and only marks the backup; after that the
  // rollback can use it.
  EXPECT_THAT(recover(), ElementsAre(Field(&Recovery::Undone, false)));
  EXPECT_EQ(onlyBackup().Status, "committed");
  Must(rollBack("fog"));
  EXPECT_EQ(game(), before);
}

// Every file is back, so the folder is as it was and stays open to changes; the next recovery marks the backup.
TEST_F(Install, AnUndoThatPutEveryFileBackIsNoFailureWhenItsBackupCannotBeMarked) {
  writeGame({{"sky.dat", "grey"}});
  const Tree before = game();
  {
    bool failed = false;
    const FileFaults faults([&](const FileOperation& operation) {
      if (operation.Function != "MoveFileExW") return false;
      // Refusing the first write of the index makes the install fail after sky.dat was replaced.
      // From then on each move onto backup.json is refused too, while the earlier one that wrote
      // the pending record went through.
      if (!failed && operation.Path == paths_.InstalledIndexFile) return failed = true;
      return failed && operation.Path.ends_with("backup.json");
    });
    EXPECT_THAT(install(offer("fog", "1.0", {{"sky.dat", "white"}})),
                AllOf(Not(FailsAs(ErrUndoFailed)),
                      FailsWith(HasSubstr("the files were put back, but the backup could not be marked"))));
  }
  EXPECT_EQ(game(), before);
  EXPECT_EQ(onlyBackup().Status, "pending");

  // The player has heard of it.
  EXPECT_THAT(recover(), ElementsAre(AllOf(Field(&Recovery::Failures, IsEmpty()), Property(&Recovery::Message, ""))));
  EXPECT_EQ(onlyBackup().Status, "rolled_back");
  EXPECT_EQ(game(), before);
  EXPECT_THAT(leftovers(), IsEmpty());
}

}  // namespace
}  // namespace velqor::updater
