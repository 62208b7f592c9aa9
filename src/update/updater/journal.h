#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "core/config/paths.h"
#include "core/logging/logger.h"
#include "platform/files/file.h"
#include "update/updater/change_claim.h"
#include "update/updater/journal_lines.h"
#include "update/updater/undo.h"

// An operation that changes a game folder writes down, before each change, how to take it back. The journal stays open
// without sharing for as long as the operation runs, so a journal that another process can open belongs to one that
// died (see recovery.h).
namespace velqor::updater {

class Journal {
 public:
  // An operation on a game folder holds the claim to change it, which covers that folder itself. Without one from the
  // caller, it takes the claim, and with it takes back what dead operations left; it fails when that does not settle
  // the folder.
  static Result<Journal> Begin(const config::Paths& paths, logging::Logger& log, const JournalHeader& header,
                               std::shared_ptr<const ChangeClaim> claim = {});

  Journal(Journal&& other) noexcept = default;
  ~Journal();

  // Every work file and folder of the operation has this in its name, so that they go with it if it dies.
  const std::string& Tag() const { return tag_; }
  const std::string& TemporaryInfix() const { return temporaryInfix_; }

  Status Record(const UndoAction& action);

  // The patch backup that an install makes, or that a rollback uses, or the folder of the loader's copies.
  Status NoteBackup(std::string_view dir);

  // Copies a file of the launcher's own, such as the index, so that it can be put back.
  Result<SavedFile> Keep(std::string_view path);

  // The operation's last change was made: it stands, and is not undone any more.
  Status Finish();

  // The changes are about to be undone. When the journal may say "finished", that is taken back first: a journal that
  // cannot say so any more fails here, and then stays, so that the next start finishes what it says.
  Status Undoing();

  // Every change was undone. The journal says that the operation did so itself, which tells its caller, so that a start
  // that clears the journal away later does not tell it again. When the journal cannot say so, it stays, and the next
  // start undoes the changes again and tells of it.
  Status Settle();

  // Not every change could be undone, so the journal stays when the operation ends, for the next start to try again.
  void KeepForRecovery() { keep_ = true; }

  // The same, after the operation's own undo failed and it told of that. The journal says so, when it can, so that the
  // start that completes the undo tells it as the end of this one; one that cannot say so is told as any other.
  void KeepAfterFailedUndo();

 private:
  Journal(files::File file, std::string tag, std::shared_ptr<const ChangeClaim> claim);
  Status append(std::string_view line);

  // Released last, once the journal is gone.
  std::shared_ptr<const ChangeClaim> claim_;
  files::File file_;
  std::string tag_;
  std::string temporaryInfix_;
  std::vector<std::string> copies_;
  bool recorded_ = false;
  bool finishing_ = false;  // "finished" may be on the disk
  bool settled_ = false;    // the journal says that it is done with, one way or the other
  bool keep_ = false;
};

}  // namespace velqor::updater
