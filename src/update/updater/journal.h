#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "core/config/paths.h"
#include "core/logging/logger.h"
#include "platform/files/file.h"
#include "update/updater/undo.h"

// An operation that changes a game folder writes down, before each change, how to take it back. The journal stays open
// without sharing for as long as the operation runs, so a journal that another process can open belongs to one that
// died. The next start then finishes that operation: backwards, unless it had made its last change.
namespace velqor::updater {

// Operations, as a journal names them.
inline constexpr std::string_view InstallOperation = "install";
inline constexpr std::string_view LoaderInstallOperation = "loader";
inline constexpr std::string_view RollbackOperation = "rollback";
inline constexpr std::string_view DownloadOperation = "download";  // changes no game folder

// What an operation is, and what it does to which game folder.
struct JournalHeader {
  std::string Operation;
  std::string Subject = {};  // the patch's id
  std::string GameDir = {};  // empty for a download
};

class Journal {
 public:
  // Takes back what dead operations on the same game folder left first, and fails when that does not work out.
  static Result<Journal> Begin(const config::Paths& paths, logging::Logger& log, JournalHeader header);

  Journal(Journal&& other) noexcept = default;
  ~Journal();

  // Every work file and folder of the operation has this in its name, so that they go with it if it dies.
  const std::string& Tag() const { return tag_; }
  const std::string& TemporaryInfix() const { return temporaryInfix_; }

  Status Record(const UndoAction& action);

  // The patch backup that an install makes, or that a rollback uses.
  Status NoteBackup(std::string_view dir);

  // Copies a file of the launcher's own, such as the index, so that it can be put back.
  Result<SavedFile> Keep(std::string_view path);

  // The operation's last change was made: it stands, and is not undone any more.
  Status Finish();

  // Every change was undone.
  void Settle();

  // Not every change could be undone, so the journal stays when the operation ends, for the next start to try again.
  void KeepForRecovery() { keep_ = true; }

 private:
  Journal(files::File file, std::string tag) : file_(std::move(file)), tag_(std::move(tag)) {}
  Status append(const struct JournalLine& line);

  files::File file_;
  std::string tag_;
  std::string temporaryInfix_ = ".tmp-" + tag_ + "-";  // as recovery expects it
  std::vector<std::string> copies_;
  bool keep_ = false;
};

// What the start of a launcher did about an operation that had died.
struct Recovery {
  JournalHeader Operation;
  bool Undone = false;            // false when its last change had been made, and it was finished forwards
  std::vector<std::string> Done;  // what was put back, for the log
  std::vector<Error> Failures;    // what could not be put back; the journal stays for the next try

  // A sentence for the player.
  std::string Message() const;
};

// Finishes the operations whose process died, of one game folder or of all. Operations that still run are left alone.
std::vector<Recovery> RecoverJournals(const config::Paths& paths, logging::Logger& log, std::string_view gameDir = {});

}  // namespace velqor::updater
