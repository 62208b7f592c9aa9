#include <windows.h>
// It needs the declarations above.
#include <winternl.h>

#include <chrono>
#include <functional>
#include <thread>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "core/fsutil/hash.h"
#include "core/patches/index.h"
#include "platform/files/files.h"
#include "platform/win/handle.h"
#include "platform/win/win.h"
#include "support/fat_volume.h"
#include "support/file_faults.h"
#include "support/import_hook.h"
#include "update/updater/backup_store.h"
#include "update/updater/journal.h"
#include "update/updater/journal_lines.h"
#include "update/updater/sandbox.h"

// What the next start does with the journal of a launcher that died, and how two launchers on one data folder keep out
// of each other's way.
namespace velqor::updater {
namespace {

using namespace support;
using namespace testing;
using namespace std::chrono_literals;

constexpr std::string_view Tag = "0123456789abcdef";

// What a change gets of the claim: refused while its game folder is held back.
Status readyToChange(const Service& service, std::string_view gameDir) {
  const ClaimedChanges claimed = TRY(service.ClaimChanges(gameDir));
  return claimed.Ready();
}

class Recovering : public Sandbox {
 protected:
  // What a launcher that died wrote down before its changes to a game folder.
  void leaveJournal(uint32_t number, std::string_view tag, std::string_view gameDir,
                    const std::vector<UndoAction>& actions) const {
    std::string text = beginLine({std::string(InstallOperation), "fog", std::string(gameDir)}, tag);
    for (const UndoAction& action : actions) text += actionLine(action);
    WriteFile(path::Join(paths_.JournalDir, journalName(number, "20261229-101500", tag)), text);
  }

  // A copy that the journal with that tag points to.
  std::string leaveCopy(std::string_view tag, std::string_view name, std::string_view bytes) const {
    const std::string copy = path::Join(paths_.JournalDir, fmt::format("{}-0-{}", tag, name));
    WriteFile(copy, bytes);
    return copy;
  }

  // An install of fog that replaced cars.dat ("old" becomes "new") and made fog.qvp, and whose launcher then died.
  void cutAnInstallShort() {
    writeGame({{"cars.dat", "old"}});
    Journal journal = Must(service_.BeginChange({std::string(InstallOperation), "fog", gameDir_}));
    const SavedFile saved = Must(journal.Keep(inGame("cars.dat")));
    Must(journal.Record({UndoAction::Kind::Restore, inGame("cars.dat"), saved.Copy}));
    WriteFile(inGame("cars.dat"), "new");
    Must(journal.Record({UndoAction::Kind::Remove, inGame("fog.qvp")}));
    WriteFile(inGame("fog.qvp"), "fog");
    journal.KeepForRecovery();
  }

  // The names in the journal folder.
  std::vector<std::string> journals() const {
    std::vector<std::string> names;
    for (const files::DirEntry& entry : Must(files::ReadDir(paths_.JournalDir))) names.push_back(entry.Name);
    return names;
  }
};

// A power cut may leave the last line half written; the recovery writes on after it.
TEST(JournalLines, ALineCutShortStandsForNothingAndWhatFollowsItCounts) {
  const std::string begin = beginLine({std::string(InstallOperation), "fog", "C:\\Games\\ORVIK"}, Tag);
  const std::string remove = actionLine({UndoAction::Kind::Remove, "C:\\Games\\ORVIK\\a.dat"});
  const std::string cut = remove.substr(0, remove.size() / 2);

  EXPECT_EQ(readJournal(begin.substr(0, begin.size() / 2)), std::nullopt) << "nothing was changed";
  const auto account = readJournal(begin + remove + cut);
  ASSERT_TRUE(account);
  EXPECT_THAT(account->Actions, SizeIs(1));
  EXPECT_FALSE(account->Reverted);
  EXPECT_TRUE(readJournal(begin + remove + cut + "\n" + revertedLine())->Reverted);
  EXPECT_TRUE(readJournal(begin + remove + finishedLine())->Finished);
  EXPECT_FALSE(readJournal(begin + remove + finishedLine() + undoingLine())->Finished);
}

// What could not be put back stands inside a sentence, and an error of Windows ends with a full stop of its own. So it
// does where a change's own undo failed, as this run tells it and as a later recovery that fails again does.
TEST(RecoveryMessage, EndsTheFailuresWithOneFullStop) {
  const struct {
    std::string_view Operation, Subject, Doing;
  } operations[] = {{InstallOperation, "fog", "installing fog"},
                    {RollbackOperation, "fog", "rolling back fog"},
                    {LoaderInstallOperation, "", "installing the Velqor loader"},
                    {INIOperation, "fog.ini", "writing fog.ini"}};
  const struct {
    std::string_view Cause, Shown;
  } causes[] = {
      {"rename a.dll: Access denied.", "rename a.dll: Access denied"},
      {"rename a.dll: Access denied", "rename a.dll: Access denied"},
      {"cancelled (rollback failed: restore a.dll: denied\nrestore b.dll: denied.)",
       "cancelled (rollback failed: restore a.dll: denied; restore b.dll: denied.)"},
  };
  constexpr std::string_view Retry = ".\nClose the game, or the program that has the file open, then try again.";
  for (const auto& [operation, subject, doing] : operations) {
    const JournalHeader header{std::string(operation), std::string(subject), "C:\\Games\\ORVIK"};
    for (const auto& [cause, shown] : causes) {
      SCOPED_TRACE(cause);
      const std::vector<Error> failures{Error(std::string(cause))};
      EXPECT_EQ((Recovery{.Operation = header, .Undone = true, .Failures = failures}.Message()),
                fmt::format("The launcher stopped while {}, and not every file could be put back: {}{}", doing, shown,
                            Retry));
      const std::string undoFailed = fmt::format(
          "The launcher did not finish {}, and its undo could not put every file back: {}{}", doing, shown, Retry);
      EXPECT_EQ(UndoFailedMessage(header, failures), undoFailed);
      EXPECT_EQ((Recovery{.Operation = header, .Undone = true, .UndoFailed = true, .Failures = failures}.Message()),
                undoFailed);
    }
  }
}

// Whatever the disk says last is what the next start goes by: an install that had written "finished" and then undoes
// itself must first take that back, or a start after a crash would finish what had been half undone.
TEST_F(Recovering, TheJournalsLastWordStands) {
  const struct {
    const char* Name;
    bool UndoingCannotBeNoted;
  } cases[] = {{"an undo that fails halfway", false}, {"a journal that cannot say that it undoes", true}};
  for (const auto& [name, undoingCannotBeNoted] : cases) {
    SCOPED_TRACE(name);
    writeGame({{"sky.dat", "original"}});
    Must(install(offer("fog", "1.0", {{"sky.dat", "grey"}, {"old.dat", "1"}})));
    const Tree before = game();
    const auto index = receipt("fog");
    const InstallRequest update = offer("fog", "2.0", {{"sky.dat", "white"}, {"new.dat", "2"}});
    {
      bool indexSaved = false;
      int journalFlushes = 0;
      const FileFaults faults([&](const FileOperation& operation) {
        if (operation.Function == "MoveFileExW" && operation.Path == paths_.InstalledIndexFile) indexSaved = true;
        if (!indexSaved) return false;
        if (operation.Function == "FlushFileBuffers" && operation.Path.ends_with(JournalSuffix)) {
          return ++journalFlushes == 1 || undoingCannotBeNoted;
        }
        // The restore of the first file that the undo puts back.
        return operation.Function == "CreateFileW" && operation.Path.contains(".sky.dat.tmp-");
      });
      EXPECT_THAT(install(update), FailsAs(ErrUndoFailed));
    }
    EXPECT_THAT(journals(), Not(IsEmpty()));

    const std::vector<Recovery> recoveries = recover();
    ASSERT_THAT(recoveries, SizeIs(1));
    EXPECT_TRUE(recoveries[0].Undone);
    EXPECT_THAT(recoveries[0].Failures, IsEmpty());
    EXPECT_EQ(game(), before);
    EXPECT_EQ(receipt("fog"), index);
    EXPECT_THAT(journals(), IsEmpty());
    EXPECT_EQ(Must(service_.LatestBackup("fog")).Record.PreviousVersion, "") << "1.0's backup, not 2.0's";
    Must(rollBack("fog"));
  }
}

// A change that undid itself has told the player, and its journal may stay only for the backup to be marked then. One
// whose own undo failed has told that, and the recovery that completes it tells it as the end of that undo. One that a
// recovery undid, in this version or an earlier one, is told by the start that clears it away, since that recovery may
// have died before it could tell.
TEST_F(Recovering, TellsOfAnUndoThatNobodyHasToldOf) {
  const struct {
    std::string_view Operation, Subject, Told, Completed;
  } operations[] = {
      {InstallOperation, "fog", "The launcher stopped while installing fog; its previous files were put back.",
       "The undo of installing fog that had failed is now complete; its previous files were put back."},
      {RollbackOperation, "fog", "The launcher stopped while rolling back fog; its files were put back as they were.",
       "The undo of rolling back fog that had failed is now complete; its files were put back as they were."},
      {LoaderInstallOperation, "",
       "The launcher stopped while installing the Velqor loader; the previous loader files were put back.",
       "The undo of installing the Velqor loader that had failed is now complete; the previous loader files were put "
       "back."},
      {INIOperation, "fog.ini", "The launcher stopped while writing fog.ini; it is as it was.",
       "The undo of writing fog.ini that had failed is now complete; it is as it was."},
  };
  const std::string made = inGame("made.dat");
  const UndoAction removeMade{UndoAction::Kind::Remove, made, "", fsutil::HashBytes("made")};
  for (const auto& [operation, subject, told, completed] : operations) {
    SCOPED_TRACE(operation);
    const JournalHeader header{std::string(operation), std::string(subject), gameDir_};
    {
      Journal journal = Must(service_.BeginChange(header));
      UndoLog undo(&journal);
      Must(undo.WillCreate(made, removeMade.SHA256));
      writeGame({{"made.dat", "made"}});
      EXPECT_THAT(undo.Revert(), IsEmpty());
      journal.KeepForRecovery();
    }
    EXPECT_THAT(recover(), ElementsAre(AllOf(Field(&Recovery::Failures, IsEmpty()), Property(&Recovery::Message, ""))));
    EXPECT_THAT(journals(), IsEmpty());

    std::optional<files::File> editor;
    {
      Journal journal = Must(service_.BeginChange(header));
      UndoLog undo(&journal);
      Must(undo.WillCreate(made, removeMade.SHA256));
      writeGame({{"made.dat", "made"}});
      editor = Must(files::File::OpenLocked(made));
      EXPECT_THAT(undo.Revert(), SizeIs(1));
    }
    EXPECT_THAT(recover(),
                ElementsAre(Property(&Recovery::Message, HasSubstr("its undo could not put every file back"))));
    editor.reset();
    EXPECT_THAT(recover(), ElementsAre(Property(&Recovery::Message, completed)));
    EXPECT_THAT(journals(), IsEmpty());

    for (const std::string& undoFailed : {std::string(), undoFailedLine()}) {
      WriteFile(path::Join(paths_.JournalDir, journalName(1, "20261229-101500", Tag)),
                beginLine(header, Tag) + actionLine(removeMade) + undoFailed + revertedLine());
      EXPECT_THAT(recover(), ElementsAre(Property(&Recovery::Message, undoFailed.empty() ? told : completed)));
      EXPECT_THAT(journals(), IsEmpty());
    }
  }
  EXPECT_THAT(logText(), HasSubstr("recovery: clearing away the install fog in "));
}

TEST_F(Recovering, AFileThatCannotBeReadIsNotTakenForAnotherOne) {
  const std::string ini = inGame("fog.ini");
  writeGame({{"fog.ini", "made by the install"}});
  leaveJournal(1, Tag, gameDir_, {{UndoAction::Kind::Remove, ini, "", fsutil::HashBytes("made by the install")}});
  {
    const files::File editor = Must(files::File::OpenLocked(ini));
    const std::vector<Recovery> recoveries = recover();
    ASSERT_THAT(recoveries, SizeIs(1));
    EXPECT_THAT(recoveries[0].Failures, ElementsAre(Property(&Error::Text, HasSubstr(ini))));
    EXPECT_THAT(recoveries[0].Message(),
                StartsWith("The launcher stopped while installing fog, and not every file could be put back: "));
    EXPECT_THAT(readyToChange(service_, gameDir_), FailsWith(recoveries[0].Message()));
  }
  EXPECT_THAT(journals(), SizeIs(1));
  EXPECT_THAT(recover(), ElementsAre(Field(&Recovery::Failures, IsEmpty())));
  EXPECT_THAT(game(), IsEmpty());
  EXPECT_THAT(journals(), IsEmpty());
}

// The journal names the game folder as the player had chosen it; a change names it as the player chooses it now. They
// are one folder, so the change waits for the journal whatever the spelling, and the next recovery then cannot put
// back the journal's file over the change's.
TEST_F(Recovering, AJournalHoldsBackItsGameFolderWhateverTheSpelling) {
  std::wstring shortName(MAX_PATH, L'\0');
  shortName.resize(GetShortPathNameW(win::Widen(gameDir_).c_str(), shortName.data(), MAX_PATH));
  ASSERT_NE(win::Narrow(shortName), gameDir_) << "the test needs another spelling";
  const std::string spellings[] = {win::Narrow(shortName), text::Upper(gameDir_), gameDir_ + "\\"};
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE(spelling);
    writeGame({{"sky.dat", "left"}});
    leaveJournal(1, Tag, spelling, {{UndoAction::Kind::Remove, path::Join(spelling, "sky.dat")}});
    {
      const files::File game = Must(files::File::OpenAppend(inGame("sky.dat")));
      EXPECT_THAT(readyToChange(service_, gameDir_),
                  FailsWith(StartsWith("The launcher stopped while installing fog, and not every file")));
      EXPECT_THAT(install(offer("rain", "1.0", {{"rain.dat", "wet"}})), Not(Succeeds()));
    }
    EXPECT_THAT(readyToChange(service_, gameDir_), Succeeds());
    EXPECT_THAT(game(), IsEmpty());
  }
  EXPECT_TRUE(GameFolderKey(spellings[0]).Matches(GameFolderKey(gameDir_)));
  EXPECT_FALSE(GameFolderKey(gameDir_).Matches(GameFolderKey(root_ / "elsewhere"))) << "where neither is there";
}

TEST_F(Recovering, AJournalWaitsForItsGameFolderAndHoldsUpNoOther) {
  const std::string gone = root_ / "elsewhere/game";
  const std::string_view goneTag = "1111111111111111";
  leaveJournal(1, goneTag, gone,
               {{UndoAction::Kind::Restore, path::Join(gone, "sky.dat"), leaveCopy(goneTag, "sky.dat", "grey")}});
  writeGame({{"made.dat", "new"}});
  leaveJournal(2, Tag, gameDir_, {{UndoAction::Kind::Remove, inGame("made.dat")}});

  EXPECT_THAT(recover(), ElementsAre(Field(&Recovery::Operation, Field(&JournalHeader::GameDir, gameDir_))));
  EXPECT_THAT(game(), IsEmpty());
  EXPECT_FALSE(fsutil::Exists(root_ / "elsewhere"));
  EXPECT_THAT(readyToChange(service_, gameDir_), Succeeds());
  EXPECT_THAT(text::Split(logText(), '\n'), Contains(HasSubstr("the game folder " + gone + " is not there")).Times(1))
      << "once in a run, however often the claim is taken";

  Must(files::MkdirAll(gone));
  EXPECT_THAT(recover(), ElementsAre(Field(&Recovery::Failures, IsEmpty())));
  EXPECT_EQ(ReadTree(gone), (Tree{{"sky.dat", "grey"}}));
  EXPECT_THAT(journals(), IsEmpty());
}

// A journal knows its game folder also where the player has moved it. A change there waits until the folder is back
// where the journal's paths lead, and holds up no other folder; then it is put back as ever.
TEST_F(Recovering, AJournalKnowsItsGameFolderWhereverThePlayerMovesIt) {
  writeGame({{"made.dat", "new"}});
  {
    Journal journal = Must(service_.BeginChange({std::string(InstallOperation), "fog", gameDir_}));
    Must(journal.Record({UndoAction::Kind::Remove, inGame("made.dat")}));
    journal.KeepForRecovery();
  }
  const std::string moved = gameDir_ + " moved";
  Must(files::Rename(gameDir_, moved));
  EXPECT_THAT(readyToChange(service_, moved),
              FailsWith(EndsWith("\nMove the game folder back to " + gameDir_ + ", then try again.")));
  EXPECT_THAT(logText(), HasSubstr("waits for its game folder, which was moved away from " + gameDir_));
  const std::string other = root_ / "other";
  Must(files::MkdirAll(other));
  EXPECT_THAT(readyToChange(service_, other), Succeeds());

  Must(files::Rename(moved, gameDir_));
  EXPECT_THAT(readyToChange(service_, gameDir_), Succeeds());
  EXPECT_THAT(game(), IsEmpty());
  EXPECT_THAT(journals(), IsEmpty());
}

// The player moved the game folder after a change there was cut short, and put another copy of the game in its place.
// Nothing in that copy is written or removed, and it is not held back; the change waits for its own folder, which is
// held back where it stands now. Once the two have changed places again, the change is put back as ever.
TEST_F(Recovering, PutsAChangeBackOnlyInTheFolderThatItChanged) {
  cutAnInstallShort();
  const std::string moved = gameDir_ + " moved";
  Must(files::Rename(gameDir_, moved));
  const Tree another{{"cars.dat", "another's"}, {"fog.qvp", "another's fog"}};
  writeGame(another);

  for (int start = 0; start < 2; ++start) {
    EXPECT_THAT(readyToChange(service_, gameDir_), Succeeds());
    EXPECT_THAT(recoverWith(service_), IsEmpty()) << "the start, which knows no game folder yet";
    EXPECT_EQ(game(), another);
    EXPECT_THAT(readyToChange(service_, moved),
                FailsWith(AllOf(HasSubstr("another folder stands there now"),
                                HasSubstr("Move that other folder aside and this one back to " + gameDir_))));
    EXPECT_EQ(ReadTree(moved), (Tree{{"cars.dat", "new"}, {"fog.qvp", "fog"}}));
    EXPECT_THAT(journals(), SizeIs(2));  // the journal and its copy
  }
  EXPECT_THAT(text::Split(logText(), '\n'),
              Contains(HasSubstr("waits for the game folder that stood at " + gameDir_)).Times(1));

  Must(files::Rename(gameDir_, gameDir_ + " aside"));
  Must(files::Rename(moved, gameDir_));
  EXPECT_THAT(readyToChange(service_, gameDir_), Succeeds());
  EXPECT_EQ(game(), (Tree{{"cars.dat", "old"}}));
  EXPECT_EQ(ReadTree(gameDir_ + " aside"), another);
  EXPECT_THAT(journals(), IsEmpty());
}

// On a FAT drive a folder's number is made from where its entry stands, so the game folder can be back at its path
// with another number after a change there was cut short, as after the player renamed it to a longer name and back.
// The change is its own all the same, whether its journal recorded a number or not: it holds the folder back while its
// file is held, and is put back there once it can be. Two launchers still come to one claim on the folder.
TEST_F(Recovering, OnADriveThatKeepsNoFolderNumbersAChangeIsKnownByItsPath) {
  const FatVolume fat(gameDir_);
  const UndoAction removeMade{UndoAction::Kind::Remove, inGame("made.dat")};
  const struct {
    const char* Name;
    std::function<void()> Begin;
  } journals[] = {
      {"as this launcher writes it",
       [&] {
         Journal journal = Must(service_.BeginChange({std::string(InstallOperation), "fog", gameDir_}));
         Must(journal.Record(removeMade));
         journal.KeepForRecovery();
       }},
      {"with the folder's number, as an earlier version wrote it",
       [&] {
         const files::Identity seen = Must(Must(files::File::Open(gameDir_)).Stat()).ID;
         WriteFile(path::Join(paths_.JournalDir, journalName(1, "20261229-101500", Tag)),
                   beginLine({std::string(InstallOperation), "fog", gameDir_, seen}, Tag) + actionLine(removeMade));
       }},
  };
  for (const auto& [name, begin] : journals) {
    SCOPED_TRACE(name);
    writeGame({{"made.dat", "new"}});
    begin();
    fat.MoveEntry();
    {
      const files::File held = Must(files::File::OpenAppend(inGame("made.dat")));
      EXPECT_THAT(readyToChange(service_, gameDir_),
                  FailsWith(StartsWith("The launcher stopped while installing fog, and not every file")));
    }
    fat.MoveEntry();
    EXPECT_THAT(readyToChange(service_, gameDir_), Succeeds());
    EXPECT_THAT(game(), IsEmpty());
    EXPECT_THAT(this->journals(), IsEmpty());
  }

  const GameFolderClaim claim = Must(GameFolderClaim::Take(gameDir_));
  EXPECT_THAT(GameFolderClaim::Take(text::Upper(gameDir_) + "\\"), FailsAs(ErrChangesClaimed));
}

// A change was cut short on a drive that keeps folder numbers, and that drive was taken out. A FAT stick with another
// copy of the game took its letter, so the copy stands at the journal's path, and its volume gives no folder's number
// to tell it apart. Its serial does: the copy is neither changed nor held back, and the change waits for its own drive.
TEST_F(Recovering, ACopyOnAFatStickInThePlaceOfAnotherDriveIsLeftAlone) {
  cutAnInstallShort();
  const std::string takenOut = root_ / "taken out";
  Must(files::Rename(gameDir_, takenOut));
  const Tree copy{{"cars.dat", "the copy's"}, {"fog.qvp", "the copy's fog"}};
  writeGame(copy);
  {
    const uint32_t serial = Must(Must(files::File::Open(takenOut)).Stat()).ID.Volume;
    const FatVolume stick(gameDir_, serial ^ 0x5a5a5a5a);
    for (int start = 0; start < 2; ++start) {
      EXPECT_THAT(recoverWith(service_), IsEmpty());
      EXPECT_THAT(readyToChange(service_, gameDir_), Succeeds());
      EXPECT_EQ(game(), copy);
      EXPECT_THAT(journals(), SizeIs(2));  // the journal and its copy
    }
    EXPECT_THAT(logText(), HasSubstr("waits for the game folder that stood at " + gameDir_));
  }

  Must(files::Rename(gameDir_, root_ / "stick"));
  Must(files::Rename(takenOut, gameDir_));
  EXPECT_THAT(readyToChange(service_, gameDir_), Succeeds());
  EXPECT_EQ(game(), (Tree{{"cars.dat", "old"}}));
  EXPECT_THAT(journals(), IsEmpty());
}

// The newer journal changed what the older one had made, so it goes back first, although its tag sorts first.
TEST_F(Recovering, TakesBackTheNewestJournalFirst) {
  const std::string file = inGame("a.dat");
  writeGame({{"a.dat", "second"}});
  leaveJournal(1, "ffffffffffffffff", gameDir_, {{UndoAction::Kind::Remove, file, "", fsutil::HashBytes("first")}});
  const std::string_view newer = "0000000000000000";
  leaveJournal(2, newer, gameDir_, {{UndoAction::Kind::Restore, file, leaveCopy(newer, "a.dat", "first")}});
  EXPECT_THAT(recover(), SizeIs(2));
  EXPECT_THAT(game(), IsEmpty());
}

// The game folder is right, so nothing is refused; the journal stays until its work is cleared away.
TEST_F(Recovering, WorkThatCannotBeClearedYetHoldsNothingUp) {
  WriteFile(path::Join(paths_.JournalDir, journalName(1, "20261229-101500", Tag)),
            beginLine({std::string(InstallOperation), "fog", gameDir_}, Tag) + finishedLine());
  const std::string staged = path::Join(paths_.DownloadsDir, fmt::format("staging-fog-{}-1/a.dat", Tag));
  WriteFile(staged, "staged");
  {
    const files::File scanner = Must(files::File::OpenAppend(staged));
    const std::vector<Recovery> recoveries = recover();
    ASSERT_THAT(recoveries, SizeIs(1));
    EXPECT_TRUE(recoveries[0].Settled());
    EXPECT_THAT(recoveries[0].Uncleared, Not(IsEmpty()));
    EXPECT_EQ(recoveries[0].Message(), "");
    EXPECT_THAT(readyToChange(service_, gameDir_), Succeeds());
  }
  EXPECT_THAT(recover(), ElementsAre(Field(&Recovery::Uncleared, IsEmpty())));
  EXPECT_THAT(leftovers(), IsEmpty());
  EXPECT_THAT(journals(), IsEmpty());
}

// How a journal says to put the index back: as this launcher does, by the record of its patch, or as earlier ones did,
// by the whole file, which had been there or not.
enum class IndexLine { Record, WholeCopy, WholeRemoval };
// Why the recovery of a journal comes late.
enum class Wait { DriveAway, FileHeld };

// A launcher died while it installed fog into another game folder, after it had saved the index.
class LateUndoing : public Recovering {
 protected:
  void leaveDeadInstall(IndexLine line) {
    Must(files::MkdirAll(other_));
    const std::string& file = paths_.InstalledIndexFile;
    const std::string made = path::Join(other_, "fog.dat");
    const patches::Record fog{.ID = "fog", .Version = "1.0", .Files = {{"fog.dat", fsutil::HashBytes("fog"), 3}}};
    patches::Index index;
    if (line != IndexLine::WholeRemoval) {
      index.Set({.ID = "dust", .Version = "3.0"});
      Must(index.Save(file));
    }
    if (line == IndexLine::Record) {
      // Its journal stays, as it never says that the install finished.
      Journal journal = Must(service_.BeginChange({std::string(InstallOperation), "fog", other_}));
      UndoLog undo(&journal);
      Must(undo.WillCreate(made, fsutil::HashBytes("fog")));
      WriteFile(made, "fog");
      index.Set(fog);
      Must(undo.WillChangeRecord(Must(journal.Keep(file)), "fog", index.Get("fog")));
      Must(index.Save(file));
      return;
    }
    const std::string copy = line == IndexLine::WholeCopy ? leaveCopy(Tag, "installed.json", ReadFile(file)) : "";
    index.Set(fog);
    Must(index.Save(file));
    WriteFile(made, "fog");
    const UndoAction indexUndo = line == IndexLine::WholeCopy ? UndoAction{UndoAction::Kind::Restore, file, copy}
                                                              : UndoAction{UndoAction::Kind::Remove, file};
    leaveJournal(1, Tag, other_, {{UndoAction::Kind::Remove, made, "", fsutil::HashBytes("fog")}, indexUndo});
  }

  // Meanwhile, another change is made in the game folder of this sandbox.
  void changeWhileItWaits(Wait wait, const std::function<void()>& change) {
    if (wait == Wait::DriveAway) {
      Must(files::Rename(other_, away_));
      change();
      Must(files::Rename(away_, other_));
      return;
    }
    const files::File game = Must(files::File::OpenLocked(path::Join(other_, "fog.dat")));
    EXPECT_THAT(recover(), ElementsAre(Field(&Recovery::Failures, Not(IsEmpty()))));
    change();
  }

  const std::string other_ = root_ / "zweite Strecke";
  const std::string away_ = root_ / "away";
};

// The same patch was installed into this game folder meanwhile: its record is that install's now, and stays.
TEST_F(LateUndoing, LeavesARecordThatAnotherInstallHasChangedSince) {
  leaveDeadInstall(IndexLine::Record);
  changeWhileItWaits(Wait::DriveAway, [&] { Must(install(offer("fog", "2.0", {{"sky.dat", "white"}}))); });
  const auto fog = receipt("fog");
  ASSERT_TRUE(fog);
  EXPECT_EQ(fog->Version, "2.0");

  EXPECT_THAT(recover(), ElementsAre(Field(&Recovery::Failures, IsEmpty())));
  EXPECT_THAT(ReadTree(other_), IsEmpty());
  EXPECT_EQ(receipt("fog"), fog);
  EXPECT_TRUE(receipt("dust"));
}

class LateUndo : public LateUndoing, public WithParamInterface<std::tuple<IndexLine, Wait>> {
 protected:
  const IndexLine line_ = std::get<0>(GetParam());
  const Wait wait_ = std::get<1>(GetParam());
};

// The index has gained the records of installs into other game folders since, and they stay. Without rain's, its
// update would leave its earlier module beside the new one, and its rollback would not know the version before.
TEST_P(LateUndo, PutsBackOnlyItsOwnPatchsRecord) {
  leaveDeadInstall(line_);
  const InstallRequest rain = offer("rain", "1.0", {{"velqor/old.qvp", moduleBytes("rain", "1.0")}});
  changeWhileItWaits(wait_, [&] { Must(install(rain)); });
  const Tree installed = game();
  const auto rainRecord = receipt("rain");
  ASSERT_TRUE(rainRecord);

  EXPECT_THAT(recover(), ElementsAre(Field(&Recovery::Failures, IsEmpty())));
  EXPECT_THAT(ReadTree(other_), IsEmpty());
  EXPECT_EQ(receipt("fog"), std::nullopt);
  EXPECT_EQ(receipt("rain"), rainRecord);
  EXPECT_EQ(receipt("dust").has_value(), line_ != IndexLine::WholeRemoval);
  EXPECT_THAT(journals(), IsEmpty());

  InstallRequest update = offerModule("rain", "2.0");
  update.WasEnabled = true;
  Must(install(update));
  EXPECT_FALSE(fsutil::Exists(inGame("velqor/old.qvp"))) << "the earlier module goes";
  EXPECT_TRUE(fsutil::Exists(inGame("velqor/rain.qvp")));
  Must(rollBack("rain"));
  EXPECT_TRUE(game() == installed);
  EXPECT_EQ(receipt("rain"), rainRecord);
}

INSTANTIATE_TEST_SUITE_P(, LateUndo,
                         Combine(Values(IndexLine::Record, IndexLine::WholeCopy, IndexLine::WholeRemoval),
                                 Values(Wait::DriveAway, Wait::FileHeld)));

// The special module has one record under either of its ids. The undo of an install under one id gives back the record
// that was there under the other, and leaves no second; done twice, it ends as once.
TEST_F(Recovering, PutsBackTheOneRecordOfTheSpecialModuleUnderEitherId) {
  const std::string& file = paths_.InstalledIndexFile;
  patches::Index index;
  index.Set({.ID = "rain", .Version = "1.0"});
  index.Set({.ID = "Corvana.Parameters", .Version = "1.0"});
  Must(index.Save(file));
  const std::string copy = leaveCopy(Tag, "installed.json", ReadFile(file));
  index.Set({.ID = "corvana", .Version = "2.0"});
  index.Set({.ID = "dust", .Version = "3.0"});
  Must(index.Save(file));

  for (int pass = 0; pass < 2; ++pass)
    Must(UndoLog::Undo({UndoAction::Kind::RestoreRecord, file, copy, "", "CORVANA"}));
  index = Must(patches::LoadIndex(file));
  EXPECT_THAT(index.Patches, SizeIs(3));
  EXPECT_EQ(index.Get("corvana")->ID, "Corvana.Parameters");
  EXPECT_EQ(index.Get("corvana")->Version, "1.0");

  Must(UndoLog::Undo({UndoAction::Kind::RestoreRecord, file, "", "", "corvana.parameters"}));
  index = Must(patches::LoadIndex(file));
  EXPECT_EQ(index.Get("corvana"), std::nullopt);
  EXPECT_THAT(index.Patches, SizeIs(2));
}

// Two launchers on one data folder: while one changes a game folder, the other is refused, and recovers nothing of it.
TEST_F(Recovering, OneLauncherAtATimeChangesTheGameFolders) {
  Service other(paths_, log_, "1.0.0");
  const InstallRequest second = offer("fog", "2.0", {{"sky.dat", "white"}});
  Must(install(offer("fog", "0.9", {{"sky.dat", "grey"}})));
  InstallRequest first = offer("fog", "1.0", {{"sky.dat", "blue"}});
  bool asked = false;
  first.Progress = [&](const Progress&) {
    if (std::exchange(asked, true)) return;
    EXPECT_THAT(other.Install({}, second), FailsAs(ErrChangesClaimed));
    EXPECT_THAT(other.Rollback({}, {gameDir_, patchDir_, "fog"}), FailsAs(ErrChangesClaimed));
    EXPECT_THAT(other.InstallLoader({}, offerLoader("2.0")), FailsAs(ErrChangesClaimed));
    EXPECT_THAT(readyToChange(other, gameDir_), FailsWith(std::string(ErrChangesClaimed.Text())));
    EXPECT_THAT(other.TakeBackChanges(), FailsAs(ErrChangesClaimed));
    EXPECT_THAT(journals(), SizeIs(2)) << "the running journal and the claim";
  };
  Must(install(first));
  EXPECT_TRUE(asked);
  EXPECT_THAT(other.Install({}, second), Succeeds());
  EXPECT_EQ(ReadFile(inGame("sky.dat")), "white");
}

TEST_F(Recovering, OfTwoThatStartInTheSameInstantOneIsRefused) {
  for (int round = 0; round < 4; ++round) {
    std::vector<Status> outcomes(2);
    std::vector<std::thread> launchers;
    for (Status& outcome : outcomes) {
      InstallRequest request = offer("fog", fmt::format("1.{}", round), {{"sky.dat", "grey"}});
      request.Progress = [](const Progress&) { std::this_thread::sleep_for(20ms); };
      launchers.emplace_back([this, &outcome, request] {
        Service launcher(paths_, log_, "1.0.0");
        const auto installed = launcher.Install({}, request);
        outcome = installed ? Status{} : Status(installed.error());
      });
    }
    for (std::thread& launcher : launchers) launcher.join();
    EXPECT_THAT(outcomes, UnorderedElementsAre(Succeeds(), FailsAs(ErrChangesClaimed))) << round;
  }
  EXPECT_THAT(journals(), IsEmpty());
}

// Opens a file as a program that reads it may: sharing what it is asked to, or nothing but reading.
files::File openAsReader(const std::string& path, DWORD sharing) {
  win::Handle handle = win::Adopt(CreateFileW(win::Widen(path).c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) throw std::runtime_error("cannot open " + path);
  return files::File(std::move(handle), path);
}

// A virus scanner or a backup tool may hold the journal of a launcher that died. A reader that shares it is no
// obstacle; one that does not holds up that journal and every older one, and the game folder is not changed over them.
TEST_F(Recovering, AJournalThatAReaderHoldsIsTakenBackOrHoldsUpTheGameFolder) {
  const std::string file = inGame("a.dat");
  const std::string older = path::Join(paths_.JournalDir, journalName(1, "20261229-101500", "ffffffffffffffff"));
  const std::string newer = path::Join(paths_.JournalDir, journalName(2, "20261229-101500", Tag));
  const auto leaveBoth = [&] {
    writeGame({{"a.dat", "second"}});
    leaveJournal(1, "ffffffffffffffff", gameDir_, {{UndoAction::Kind::Remove, file, "", fsutil::HashBytes("first")}});
    leaveJournal(2, Tag, gameDir_, {{UndoAction::Kind::Restore, file, leaveCopy(Tag, "a.dat", "first")}});
  };

  leaveBoth();
  {
    const files::File scanner = openAsReader(newer, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    EXPECT_THAT(readyToChange(service_, gameDir_), Succeeds());
    EXPECT_THAT(game(), IsEmpty());
  }
  EXPECT_THAT(journals(), IsEmpty());

  leaveBoth();
  const std::string refusal =
      "The launcher cannot take back an unfinished change, because another program has its "
      "record " +
      newer + " open.\nClose that program, then try again.";
  {
    const files::File editor = openAsReader(newer, FILE_SHARE_READ);
    EXPECT_THAT(readyToChange(service_, gameDir_), FailsWith(refusal));
    EXPECT_THAT(install(offer("fog", "1.0", {{"a.dat", "third"}})), FailsWith(refusal));
    EXPECT_THAT(recover(), ElementsAre(Field(&Recovery::Blocked, Optional(Property(&Error::Text, refusal))),
                                       Field(&Recovery::Blocked, Optional(Property(&Error::Text, refusal)))))
        << "the older one waits for the newer";
    EXPECT_EQ(game(), (Tree{{"a.dat", "second"}}));
  }
  {
    const files::File unreadable = openAsReader(older, 0);
    Must(files::MkdirAll(root_ / "elsewhere"));
    EXPECT_THAT(readyToChange(service_, root_ / "elsewhere"),
                FailsWith(StartsWith("The launcher cannot take back an unfinished change, because another program has "
                                     "its record " +
                                     older)))
        << "it could be of any game folder";
  }
  EXPECT_THAT(recover(), SizeIs(1)) << "the newer went back as the folder was claimed";
  EXPECT_THAT(game(), IsEmpty());
  EXPECT_THAT(journals(), IsEmpty());
}

// Downloads take no claim, so their journals may belong to a launcher that runs.
TEST_F(Recovering, TheJournalOfADownloadThatRunsIsLeftAlone) {
  const Journal download = Must(service_.BeginChange({std::string(DownloadOperation)}));
  EXPECT_THAT(readyToChange(service_, gameDir_), Succeeds());
  EXPECT_THAT(journals(), SizeIs(1));
}

// As Windows names them.
constexpr NTSTATUS StatusAccessDenied = static_cast<NTSTATUS>(0xC0000022);
constexpr NTSTATUS StatusDeletePending = static_cast<NTSTATUS>(0xC0000056);
constexpr NTSTATUS StatusDeviceError = static_cast<NTSTATUS>(0xC0000185);

// Answers the opens of the claim's file as Windows does while another handle keeps the name of one that a holder
// closed ("delete pending"), or while this user may not open it.
struct ClaimRefusal {
  static HANDLE WINAPI Open(LPCWSTR name, DWORD access, DWORD sharing, LPSECURITY_ATTRIBUTES security,
                            DWORD disposition, DWORD flags, HANDLE model) {
    if (std::wstring_view(name).ends_with(L"changes.lock") && Current->Refusals > 0) {
      --Current->Refusals;
      SetLastError(RtlNtStatusToDosError(Current->Status));
      return INVALID_HANDLE_VALUE;
    }
    return Current->Hook.Original()(name, access, sharing, security, disposition, flags, model);
  }

  ClaimRefusal(NTSTATUS status, int refusals) : Status(status), Refusals(refusals) { Current = this; }

  static inline ClaimRefusal* Current;
  NTSTATUS Status;
  int Refusals;
  ImportHook<decltype(Open)> Hook{"CreateFileW", Open};
};

// A claim that is held for a moment is waited for; one that cannot be taken for a cause of its own says which, and
// a dead journal then waits with every change until the claim can be taken.
TEST_F(Recovering, AClaimThatCannotBeTakenSaysWhy) {
  const std::string lock = path::Join(paths_.JournalDir, "changes.lock");
  const std::string cannotMakeSure =
      "so the launcher cannot make sure that no other launcher is changing a game folder";
  const struct {
    const char* Name;
    NTSTATUS Status;
    int Refusals;
    Matcher<std::string> Outcome;  // empty when the claim is taken
  } cases[] = {
      {"held for a moment", StatusDeletePending, 3, IsEmpty()},
      {"held for longer", StatusDeletePending, 1000, Eq(std::string(ErrChangesClaimed.Text()))},
      {"kept from this user", StatusAccessDenied, 1000,
       Eq("The launcher may not open " + lock +
          ", so it cannot make sure that no other launcher is changing a game "
          "folder.\nCheck the permissions of " +
          lock + ", then try again.")},
      {"a device error", StatusDeviceError, 1000,
       StartsWith("The launcher cannot make sure that no other launcher is changing a game folder: open " + lock)},
  };
  for (const auto& [name, status, refusals, outcome] : cases) {
    SCOPED_TRACE(name);
    const ClaimRefusal refusal(status, refusals);
    const auto claimed = readyToChange(service_, gameDir_);
    EXPECT_THAT(claimed ? "" : claimed.error().Text(), outcome);
  }

  writeGame({{"made.dat", "new"}});
  leaveJournal(1, Tag, gameDir_, {{UndoAction::Kind::Remove, inGame("made.dat")}});
  Must(files::MkdirAll(lock));
  const std::string folder =
      lock + " is a folder, " + cannotMakeSure + ".\nRemove the folder " + lock + ", then try again.";
  EXPECT_THAT(service_.TakeBackChanges(), FailsWith(folder));
  EXPECT_THAT(install(offer("fog", "1.0", {{"sky.dat", "grey"}})), FailsWith(folder));
  EXPECT_EQ(game(), (Tree{{"made.dat", "new"}}));

  Must(files::RemoveAll(lock));
  EXPECT_THAT(install(offer("fog", "1.0", {{"sky.dat", "grey"}})), Succeeds());
  EXPECT_EQ(game(), (Tree{{"sky.dat", "grey"}}));
}

// Two launchers with data folders of their own may be pointed at one game folder: one of them changes it at a time,
// and the other's recovery waits, as it does for a folder that is not there. Another folder stays free.
TEST_F(Recovering, OneLauncherAtATimeChangesAGameFolderWhateverItsDataFolder) {
  const config::Paths otherPaths = config::NewPaths(root_ / "beside");
  Must(otherPaths.Ensure());
  Service other(otherPaths, log_, "1.0.0");
  const std::string elsewhere = root_ / "elsewhere";
  Must(files::MkdirAll(elsewhere));
  writeGame({{"left.dat", "by a launcher that died"}});
  WriteFile(path::Join(otherPaths.JournalDir, journalName(1, "20261229-101500", Tag)),
            beginLine({std::string(InstallOperation), "rain", gameDir_}, Tag) +
                actionLine({UndoAction::Kind::Remove, inGame("left.dat")}));

  InstallRequest first = offer("fog", "1.0", {{"sky.dat", "blue"}});
  bool asked = false;
  first.Progress = [&](const Progress&) {
    if (std::exchange(asked, true)) return;
    for (const std::string& spelling : {gameDir_, text::Upper(gameDir_) + "\\"}) {
      EXPECT_THAT(readyToChange(other, spelling), FailsAs(ErrChangesClaimed)) << spelling;
    }
    EXPECT_THAT(other.BeginChange({std::string(INIOperation), "fog.ini", gameDir_}), FailsAs(ErrChangesClaimed));
    EXPECT_THAT(recoverWith(other), IsEmpty());
    EXPECT_THAT(readyToChange(other, elsewhere), Succeeds());
    EXPECT_EQ(ReadFile(inGame("left.dat")), "by a launcher that died");
  };
  Must(install(first));
  EXPECT_TRUE(asked);
  EXPECT_THAT(text::Split(logText(), '\n'), Contains(HasSubstr("the interrupted install rain")).Times(1))
      << "said once";

  EXPECT_THAT(recoverWith(other), ElementsAre(Field(&Recovery::Failures, IsEmpty())));
  EXPECT_EQ(game(), (Tree{{"sky.dat", "blue"}}));
}

}  // namespace
}  // namespace velqor::updater
