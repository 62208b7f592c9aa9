#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file.h"
#include "update/updater/undo.h"

// A journal is a file of JSON objects, one a line. The first names the operation; each further one is written and
// flushed before what it describes is done, so a line that a power cut left unfinished stands for nothing that
// happened. The last word counts: an operation that undoes itself after it said "finished" first says "undoing".
namespace velqor::updater {

inline constexpr std::string_view JournalSuffix = ".journal";

// Operations, as a journal names them.
inline constexpr std::string_view InstallOperation = "install";
inline constexpr std::string_view LoaderInstallOperation = "loader";
inline constexpr std::string_view RollbackOperation = "rollback";
inline constexpr std::string_view INIOperation = "ini";            // writes one INI file that the catalog offers
inline constexpr std::string_view DownloadOperation = "download";  // changes no game folder

// What an operation is, and what it does to which game folder.
struct JournalHeader {
  std::string Operation;
  std::string Subject = {};  // the patch's id
  std::string GameDir = {};  // empty for a download
  // The game folder itself, so that it is known also where the player has moved it. None for a download, and in the
  // journal of an earlier version.
  std::optional<files::Identity> Folder = std::nullopt;
};

// What a journal says.
struct JournalAccount {
  JournalHeader Header;
  std::string Tag;
  std::vector<UndoAction> Actions = {};
  std::string BackupDir = {};     // the backup that the operation writes, or a rollback uses
  bool Finished = false;          // the operation's last change was made, and stands
  bool Reverted = false;          // every change was undone: what is left is only to clear its work away
  bool RevertedByItself = false;  // by the operation, which has told of it, and not by the recovery of a start
  bool UndoFailed = false;        // the operation's own undo left some changes, and it told of that
};

// A tag is random digits that no other name holds by chance, so that whatever has one in its name is the operation's.
bool isJournalTag(std::string_view tag);

// Names a copy on its way into a folder.
std::string temporaryInfix(std::string_view tag);

// Journals are named in the order in which they begin, whatever the clock says: "<number>-<time>-<tag>.journal".
std::string journalName(uint32_t number, std::string_view timeStamp, std::string_view tag);
// The number of a journal's name, or none for a name that is not a journal's.
std::optional<uint32_t> journalNumber(std::string_view name);

std::string beginLine(const JournalHeader& header, std::string_view tag);
std::string actionLine(const UndoAction& action);
std::string backupLine(std::string_view dir);
std::string finishedLine();
std::string undoingLine();
std::string revertedLine();  // by a recovery, which has yet to tell of it
// The operation undid its own changes, and tells its caller so.
std::string revertedByItselfLine();
// The operation's own undo could not take back every change, and it tells its caller so.
std::string undoFailedLine();

// None when not even the first line was written: then nothing was changed.
std::optional<JournalAccount> readJournal(std::string_view text);

}  // namespace velqor::updater
