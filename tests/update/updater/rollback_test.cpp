/*
 * Installs small packages into a temporary game folder, rolls them back through the real service,
 * and compares the game's files, the receipts and the downloads folder with what they should be.
 * The tests take a snapshot with game(), call install and rollBack in the order under test, and in
 * between spoil a backup, a receipt or a file operation. A refused rollback has to leave the
 * snapshot as it was. Where only the choice among backups matters, bare backup.json records are
 * written by hand instead.
 */
#include <windows.h>

#include <atomic>
#include <functional>

#include "base/path/path.h"
#include "base/text/text.h"
#include "platform/files/files.h"
#include "support/file_faults.h"
#include "support/import_hook.h"
#include "support/spare_read_only.h"
#include "update/updater/sandbox.h"

namespace velqor::updater {
namespace {

using namespace support;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Optional;
using testing::Pair;
using testing::SizeIs;
using testing::StartsWith;

class Rollback : public Sandbox {
 protected:
  // The folder doubles as the backup's id. moreMembers goes in just before the closing brace, so
  // it has to start with a comma; a second status given there takes the place of the first, and
  // text without the comma makes the record unreadable.
  void storeBackup(const std::string& folder, std::string_view patchID, int year, std::string_view moreMembers = "") {
    WriteFile(path::Join(paths_.BackupsDir, folder, "backup.json"),
              fmt::format(R"({{"schema_version":1,"id":"{}","patch_id":"{}","status":"committed",)"
                          R"("created_at":"{}-01-01T00:00:00Z"{}}})",
                          folder, patchID, year, moreMembers));
  }

  void editReceipt(std::string_view id, const std::function<void(patches::Record&)>& edit) const {
    patches::Index index = Must(patches::LoadIndex(paths_.InstalledIndexFile));
    // An id without a receipt makes value() throw, and the edit works on a copy, which reaches the
    // disk only through Set and Save.
    patches::Record record = index.Get(id).value();
    edit(record);
    index.Set(record);
    Must(index.Save(paths_.InstalledIndexFile));
  }
};

TEST_F(Rollback, UsesTheNewestCommittedBackupOnce) {
  Must(files::RemoveAll(paths_.BackupsDir));
  EXPECT_THAT(rollBack("fog"), FailsWith("no rollback backup for fog: file does not exist"));

  // Only a, b and c can be used. Of the records of 2022, d is pending, e has another schema
  // version, f is not valid JSON and g is for another patch, so their later date must not win.
  storeBackup("a", "fog", 2020);
  storeBackup("b", "Fog", 2021);
  storeBackup("c", "fog", 2021);
  storeBackup("d", "fog", 2022, R"(,"status":"pending")");
  storeBackup("e", "fog", 2022, R"(,"schema_version":2)");
  storeBackup("f", "fog", 2022, "damaged");
  storeBackup("g", "Corvana.Parameters", 2022);
  EXPECT_THAT(service_.BackupIDs(), ElementsAre("corvana", "fog"));
  EXPECT_EQ(Must(service_.LatestBackup("CORVANA")).Record.ID, "g");

  // Each rollback uses up its backup and the next call falls to the one after it: the two of 2021,
  // b before c, then 2020. The fourth call finds none, although d, e and f still lie in the
  // folder.
  for (const char* expected : {"b", "c", "a"}) EXPECT_EQ(Must(rollBack("FOG")).BackupID, expected);
  EXPECT_THAT(rollBack("fog"), FailsAs(io::ErrNotExist));
  EXPECT_THAT(service_.BackupIDs(), ElementsAre("corvana"));
}

// Counts the opens of backup records, by any thread.
struct RecordReads {
  static HANDLE WINAPI Open(LPCWSTR path, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security,
                            DWORD disposition, DWORD flags, HANDLE model) {
    // Writing a record opens it too, so a test calls Take after a write to count from zero again.
    if (std::wstring_view(path).ends_with(L"\\backup.json")) ++Current->Count;
    return Current->Hook.Original()(path, access, sharing, security, disposition, flags, model);
  }

  RecordReads() { Current = this; }
  int Take() { return Count.exchange(0); }

  // The hook takes a plain function, which has no object, so Open finds the counter through this
  // pointer. That allows one instance at a time.
  static inline RecordReads* Current;
  std::atomic<int> Count = 0;
  ImportHook<decltype(Open)> Hook{"CreateFileW", Open};
};

// The backups folder keeps a backup of every install that was ever made, so the answer reads only what is new.
TEST_F(Rollback, TheNewestBackupsAreReadOnlyWhereTheyAreNewOrChanged) {
  Must(files::RemoveAll(paths_.BackupsDir));
  for (int year = 2000; year < 2010; ++year) storeBackup(fmt::format("old-{}", year), "rain", year);
  storeBackup("fog-1", "fog", 2020);
  RecordReads reads;
  EXPECT_THAT(service_.NewestBackups(), ElementsAre(Pair("fog", "fog-1"), Pair("rain", "old-2009")));
  // Ten records of rain and one of fog, each opened once.
  EXPECT_EQ(reads.Take(), 11);
  EXPECT_THAT(service_.NewestBackups(), SizeIs(2));
  EXPECT_EQ(reads.Take(), 0) << "nothing has changed";

  storeBackup("fog-2", "fog", 2021);
  reads.Take();  // of writing it
  EXPECT_THAT(service_.NewestBackups(), Contains(Pair("fog", "fog-2")));
  EXPECT_EQ(reads.Take(), 1) << "a new backup";

  Must(rollBack("fog"));
  reads.Take();  // of the rollback's own
  EXPECT_THAT(service_.NewestBackups(), Contains(Pair("fog", "fog-1"))) << "the record of fog-2 says rolled_back now";
  EXPECT_EQ(reads.Take(), 1);
  // A folder that is gone drops out without any record being opened, and fog goes with it, as it
  // has no usable backup left.
  Must(files::RemoveAll(path::Join(paths_.BackupsDir, "fog-1")));
  EXPECT_THAT(service_.NewestBackups(), ElementsAre(Pair("rain", "old-2009")));
  EXPECT_EQ(reads.Take(), 0);
}

// 1.0's backup does not list sky.dat, which 2.0 replaced, so it would take fog back too far and remove the game's file.
TEST_F(Rollback, TakesOnlyTheBackupOfTheLastInstall) {
  writeGame({{"sky.dat", "grey"}});
  const Tree original = game();
  Must(install(offer("fog", "1.0", {{"fog.dat", "1"}})));
  Must(install(offer("fog", "2.0", {{"fog.dat", "2"}, {"sky.dat", "blue"}})));
  const Tree updated = game();
  // Looked up before the damage, since LatestBackup passes over a record that it cannot read.
  const std::string last = Must(service_.LatestBackup("fog")).Dir;
  const std::string record = ReadFile(path::Join(last, "backup.json"));
  const auto refused = AllOf(FailsAs(ErrBackupUnusable), FailsWith("The backup of the last install of fog is gone or "
                                                                   "cannot be read, so nothing was rolled back."));

  // Half of the JSON cannot be parsed. 1.0's backup is still whole, so a rollback that took the
  // newest readable one would succeed here, and wrongly.
  WriteFile(path::Join(last, "backup.json"), record.substr(0, record.size() / 2));
  EXPECT_THAT(rollBack("fog"), refused) << "a damaged record";
  Must(files::Rename(last, last + " away"));
  EXPECT_THAT(rollBack("fog"), refused) << "a removed folder";
  EXPECT_EQ(game(), updated);
  EXPECT_THAT(receipt("fog"), Optional(Field(&patches::Record::Version, "2.0")));
  EXPECT_THAT(leftovers(), IsEmpty());

  Must(files::Rename(last + " away", last));
  WriteFile(path::Join(last, "backup.json"), record);
  // Without a backup id the receipt insists on no particular backup, so the newest is used, which
  // is 2.0's and leads back to 1.0. The second rollback uses 1.0's own and removes fog.dat.
  editReceipt("fog", [](patches::Record& receipt) { receipt.BackupID.clear(); });
  EXPECT_EQ(Must(rollBack("fog")).PreviousVersion, "1.0") << "an earlier version's receipt takes the newest";
  Must(rollBack("fog"));
  EXPECT_EQ(game(), original);
}

// A copy that was cut short, or altered, would become the game's file, and the install's would be gone with it.
TEST_F(Rollback, RefusesASavedCopyThatIsNotWhatItsRecordSays) {
  writeGame({{"sky.dat", "grey"}, {"sun.dat", "warm"}});
  const Tree original = game();
  Must(install(offer("fog", "1.0", {{"sky.dat", "white"}, {"sun.dat", "cold"}})));
  const Tree installed = game();
  const std::string copy = path::Join(Must(service_.LatestBackup("fog")).Dir, "files/sun.dat");

  // The first has two of the four bytes of "warm". The second has the right length, so only its
  // contents give it away.
  for (const char* damaged : {"wa", "worm"}) {
    WriteFile(copy, damaged);
    EXPECT_THAT(rollBack("fog"), AllOf(FailsAs(ErrBackupUnusable),
                                       FailsWith("The saved copy of sun.dat in the backup of fog is damaged, so "
                                                 "nothing was rolled back.")))
        << damaged;
    EXPECT_EQ(game(), installed);
  }
  EXPECT_THAT(leftovers(), IsEmpty());
  // With the right bytes back the same backup works, so a refusal does not use it up.
  WriteFile(copy, "warm");
  Must(rollBack("fog"));
  EXPECT_EQ(game(), original);
}

// The install made both INI files, and the player has tuned one of them since.
TEST_F(Rollback, KeepsAnINIFileThatThePlayerTuned) {
  writeGame({{"sky.dat", "grey"}});
  Must(install(
      offer("fog", "1.0", {{"sky.dat", "white"}, {"velqor/fog.ini", "density=1"}, {"velqor/rain.ini", "drops=1"}})));
  writeGame({{"velqor/fog.ini", "density=0.2"}});

  // rain.ini still holds what the install wrote and is removed. fog.ini went from density=1 to
  // 0.2, so it stays and is named in Kept, though the receipt goes all the same.
  const RollbackResult result = Must(rollBack("fog"));
  EXPECT_EQ(game(), (Tree{{"sky.dat", "grey"}, {"velqor/fog.ini", "density=0.2"}}));
  EXPECT_THAT(result.Kept, ElementsAre("velqor/fog.ini"));
  EXPECT_FALSE(receipt("fog"));
}

// rain and fog both bring shared.dat, and the player edits rain's sky.dat. Whichever is rolled back first, each
// rollback takes back only what is still its install's, and once both are rolled back the game has what it had before
// rain, but for the player's edit.
struct SharedFileCase {
  std::string_view Name;
  Tree Game;
  std::string First, Second;
  // The files that the first rollback leaves alone, because they no longer hold what that patch
  // installed.
  std::vector<std::string> KeptFirst;
  std::string SharedBetween;  // what shared.dat holds between the two rollbacks

  friend void PrintTo(const SharedFileCase& given, std::ostream* out) { *out << given.Name; }
};

class TwoPatchesRollBack : public Rollback, public testing::WithParamInterface<SharedFileCase> {};

TEST_P(TwoPatchesRollBack, KeepsAnyFileThatWasChangedSinceTheInstall) {
  const SharedFileCase& given = GetParam();
  writeGame(given.Game);
  Tree before = game();
  Must(install(
      offerModule("rain", "1.0", {{"data/shared.dat", "rain's"}, {"data/sky.dat", "rainy"}, {"drops.dat", "rain's"}})));
  Must(install(offerModule("fog", "1.0", {{"data/shared.dat", "fog's"}})));
  writeGame({{"data/sky.dat", "edited"}});
  before["data/sky.dat"] = "edited";

  EXPECT_THAT(Must(rollBack(given.First)).Kept, testing::ElementsAreArray(given.KeptFirst));
  EXPECT_EQ(ReadFile(inGame("data/shared.dat")), given.SharedBetween);
  EXPECT_FALSE(receipt(given.First));
  EXPECT_TRUE(receipt(given.Second));

  // When rain went first, fog's backup holds rain's shared.dat, but rain is gone by now. The file
  // must therefore become what it was before rain: absent, or the game's own.
  Must(rollBack(given.Second));
  EXPECT_EQ(game(), before);
  EXPECT_FALSE(receipt(given.Second));
}

// With rain first, shared.dat holds fog's bytes and sky.dat the edit, so both are kept. With fog
// first, shared.dat is still as fog left it and gives way to rain's, so nothing is kept.
INSTANTIATE_TEST_SUITE_P(
    Orders, TwoPatchesRollBack,
    testing::Values(
        SharedFileCase{
            "RainFirst", {{"data/sky.dat", "grey"}}, "rain", "fog", {"data/shared.dat", "data/sky.dat"}, "fog's"},
        SharedFileCase{"FogFirst", {{"data/sky.dat", "grey"}}, "fog", "rain", {}, "rain's"},
        SharedFileCase{"RainFirstOverTheGamesOwn",
                       {{"data/sky.dat", "grey"}, {"data/shared.dat", "the game's"}},
                       "rain",
                       "fog",
                       {"data/shared.dat", "data/sky.dat"},
                       "fog's"},
        SharedFileCase{"FogFirstOverTheGamesOwn",
                       {{"data/sky.dat", "grey"}, {"data/shared.dat", "the game's"}},
                       "fog",
                       "rain",
                       {},
                       "rain's"}),
    [](const testing::TestParamInfo<SharedFileCase>& info) { return std::string(info.param.Name); });

// Another tool may have written the index with the separator of Windows.
TEST_F(Rollback, TakesAPathThatTheIndexSpellsWithBackslashesAsOne) {
  writeGame({{"velqor/sky.dat", "grey"}});
  const Tree original = game();
  Must(install(offer("fog", "1.0", {{"velqor/sky.dat", "blue"}})));
  // Only the receipt changes. The package was installed with a forward slash, so the file is
  // recognised only if both separators count as one.
  editReceipt("fog", [](patches::Record& receipt) { receipt.Files.at(0).Path = "velqor\\sky.dat"; });

  Must(rollBack("fog"));
  EXPECT_EQ(game(), original);
}

// The next recovery, which comes before any other change, marks the backup, so that it is not rolled back again.
TEST_F(Rollback, StandsWhenItsBackupCannotBeMarked) {
  writeGame({{"sky.dat", "grey"}});
  const Tree before = game();
  Must(install(offer("fog", "1.0", {{"sky.dat", "white"}})));
  Must(install(offer("fog", "2.0", {{"sky.dat", "blue"}})));
  {
    bool indexSaved = false;
    // Moves of backup.json fail only once the index has been moved into place, so the rollback
    // itself is complete and just the mark on 2.0's backup is missing. The faults end with this
    // block, before recover runs.
    const FileFaults faults([&](const FileOperation& operation) {
      if (operation.Function != "MoveFileExW") return false;
      if (operation.Path == paths_.InstalledIndexFile) indexSaved = true;
      return indexSaved && operation.Path.ends_with("backup.json");
    });
    EXPECT_EQ(Must(rollBack("fog")).PreviousVersion, "1.0");
  }
  EXPECT_EQ(ReadFile(inGame("sky.dat")), "white");

  // Undone is false because the recovery lets the rollback stand instead of reversing it.
  EXPECT_THAT(recover(), ElementsAre(Field(&Recovery::Undone, false)));
  EXPECT_EQ(Must(service_.LatestBackup("fog")).Record.PreviousVersion, "") << "1.0's backup, not 2.0's";
  Must(rollBack("fog"));
  EXPECT_EQ(game(), before);
}

TEST_F(Rollback, FindsAModuleThatWasToggledSinceItsInstall) {
  Must(install(offerModule("fog", "1.0")));
  const Tree first = game();
  Must(install(offerModule("fog", "2.0")));

  // 2.0 was installed as fog.qvp, so the rollback has to look for the disabled name as well.
  // Otherwise 2.0 would stay behind, disabled, next to the restored 1.0.
  renameInGame("velqor/fog.qvp", "velqor/fog.qvp.disabled");
  Must(rollBack("fog"));
  EXPECT_TRUE(game() == first);

  renameInGame("velqor/fog.qvp", "velqor/fog.qvp.disabled");
  EXPECT_EQ(Must(rollBack("fog")).PreviousVersion, "");
  EXPECT_THAT(game(), IsEmpty());
  EXPECT_FALSE(receipt("fog"));
}

TEST_F(Rollback, ChangesNothingWhenItCannotFinish) {
  writeGame({{"a.dat", "old"}, {"b.dat", "old"}});
  Must(install(offer("fog", "1.0", {{"a.dat", "new"}, {"b.dat", "new"}, {"c.dat", "new"}})));
  Must(files::Remove(inGame("c.dat")));
  const Tree installed = game();

  // The callback answers true, and the rollback stops with ErrPatchesLocked.
  EXPECT_THAT(service_.Rollback({}, {gameDir_, patchDir_, "fog", [] { return true; }}),
              FailsAs(patches::ErrPatchesLocked));
  EXPECT_THAT(service_.Rollback({}, {root_.Path(), patchDir_, "fog"}),
              FailsWith("backup belongs to a different game directory: " + gameDir_));

  const std::string savedB = path::Join(Must(service_.LatestBackup("fog")).Dir, "files/b.dat");
  Must(files::Remove(savedB));
  // Capitals and a trailing backslash still name the same folder, so this call gets past the check
  // above and stops at the missing copy. a.dat's copy is there, but a.dat must not be restored
  // either.
  EXPECT_THAT(service_.Rollback({}, {text::Upper(gameDir_) + "\\", patchDir_, "fog"}),
              FailsWith(StartsWith("backup file b.dat is missing: ")));
  WriteFile(savedB, "old");
  // The install brought c.dat, so a rollback would take it away, but a folder of that name is not
  // the install's file.
  Must(files::MkdirAll(inGame("c.dat")));
  EXPECT_THAT(rollBack("fog"), FailsWith("rollback target c.dat is a directory"));

  // From the game folder this path leads to the sandbox's own log.txt, outside the game.
  storeBackup("hostile", "evil", 2020, R"(,"files":[{"path":"../log.txt"}])");
  EXPECT_THAT(rollBack("evil"), FailsWith(StartsWith("unsafe path")));
  EXPECT_EQ(game(), installed);
  EXPECT_THAT(leftovers(), IsEmpty());
}

TEST_F(Rollback, IsUndoneAfterBringingBackAReadOnlyModule) {
  const SpareReadOnly asWindows;
  writeGame({{"velqor/fog.qvp.disabled", moduleBytes("fog", "1.0")}});
  Must(files::SetReadOnly(inGame("velqor/fog.qvp.disabled"), true));
  InstallRequest update = offerModule("fog", "2.0", {{"z.dat", "new"}});
  update.WasEnabled = false;
  Must(install(update));
  const Tree updated = game();

  cancel::Source source;
  const auto cancelAfterModule = [&](const Progress& progress) {
    // Cancels partway and not at the start, so that there is something to undo. The undo then has
    // to put 2.0's module back in the place of the read-only one.
    if (progress.Done == 2) source.Cancel();
  };
  EXPECT_THAT(service_.Rollback(source.Get(), {gameDir_, patchDir_, "fog", {}, cancelAfterModule}),
              FailsWith("operation cancelled"));
  EXPECT_TRUE(game() == updated);
}

TEST_F(Rollback, KeepsTheSafetyCopiesWhenItsUndoFails) {
  Must(install(offer("fog", "1.0", {{"a.dat", "new"}, {"b.dat", "new"}})));
  cancel::Source source;
  // Fails each move whose path is the game's a.dat. The first progress report cancels the
  // rollback, and it is the undo that then breaks, so the error carries both causes.
  const FileFaults noWayBack([](const FileOperation& operation) {
    return operation.Function == "MoveFileExW" && operation.Path.ends_with("game\\a.dat");
  });
  EXPECT_THAT(service_.Rollback(source.Get(), {gameDir_, patchDir_, "fog", {}, [&](const auto&) { source.Cancel(); }}),
              AllOf(FailsAs(ErrCancelled), FailsAs(ErrUndoFailed),
                    FailsWith(StartsWith("operation cancelled (rollback safety restore failed: rename "))));

  // The working folder stays in the downloads folder because it holds the installed a.dat that
  // could not be put back, and the log has to say where it is.
  const std::string kept = path::Join(paths_.DownloadsDir, leftovers().at(0));
  EXPECT_EQ(ReadFile(path::Join(kept, "a.dat")), "new");
  EXPECT_THAT(logText(), HasSubstr(kept));
}

}  // namespace
}  // namespace velqor::updater
