#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "core/fsutil/temporary.h"
#include "core/logging/logger.h"
#include "core/patches/index.h"

namespace velqor::updater {

class Journal;

// A path of the game folder as an operation found it.
struct SavedFile {
  std::string Path;
  std::string Copy = {};  // empty when there was no file
};

// What takes one change back.
struct UndoAction {
  enum class Kind {
    Remove,        // removes Path; when SHA256 is set, only a file with those bytes
    Restore,       // copies Source to Path
    Rename,        // gives Source its earlier name Path
    RemoveFolder,  // removes Path if it is an empty folder
    // Gives PatchID in the index of installed patches Path the record that the copy Source has, or none when there is
    // no Source. The other records stay as they are by then, and so does this one when it is no longer the one that
    // the operation wrote, whose digest SHA256 is.
    RestoreRecord,
  };

  Kind Type;
  std::string Path;
  std::string Source = {};
  std::string SHA256 = {};
  std::string PatchID = {};

  bool operator==(const UndoAction&) const = default;

  // The file that a failure to undo it is about: the one that the game, or another program, may hold.
  const std::string& File() const { return Type == Kind::Rename ? Source : Path; }
};

// The changes of one operation to the game folder. A change is recorded before it is made, since a step can fail after
// it has had its effect, or the process can die; undoing one that never happened does no harm. With a journal, each
// record is on the disk before the change is made.
class UndoLog {
 public:
  // Puts an operation's own words in front of an action's failure.
  using Wording = Error (*)(const UndoAction& action, const Error& failure);

  // Without a journal, the log lives only as long as the operation.
  explicit UndoLog(Journal* journal = nullptr) : journal_(journal) {}

  // The file is about to be made, replaced or removed.
  Status WillChange(const SavedFile& file);

  // A file with these bytes is about to be made where there is none.
  Status WillCreate(std::string_view path, std::string_view sha256);

  // The file is about to get a name that is free.
  Status WillRename(std::string_view from, std::string_view to);

  // The record of that patch in the index is about to become `written`; `index` is the index as it was.
  Status WillChangeRecord(const SavedFile& index, std::string_view patchID,
                          const std::optional<patches::Record>& written);

  // Makes a folder with its missing parents, each of which goes again with the undo.
  Status MakeFolders(std::string_view dir);

  // A copy that is made on the way to a path of the game folder is named after the operation, so that one left by a
  // process that died can be told from the player's files.
  std::string_view TemporaryInfix() const;

  // Undoes all changes from the last to the first, also after one has failed, and gives the failures. With a journal,
  // it undoes nothing when the journal cannot first take back that the operation finished, and it counts as a failure
  // when the journal cannot say at the end that all was undone: either way, the next start finishes what the journal
  // says.
  std::vector<Error> Revert(Wording wording = nullptr) const;

  // Whether Revert would do nothing.
  bool Empty() const { return actions_.empty(); }

  // Takes back one change and says what it did, for a log: empty when there was nothing to do.
  static Result<std::string> Undo(const UndoAction& action, std::string_view temporaryInfix = ".tmp-");

 private:
  Status record(UndoAction action);

  Journal* journal_;
  std::vector<UndoAction> actions_;
};

// What an operation reports that failed with `cause` and was then undone: `cause` itself, or when the undo had
// failures, "cause (label: failures)", which also tests as ErrUndoFailed.
Error afterUndo(const Error& cause, std::string_view label, std::span<const Error> failures);

// Undoes an operation whose saved copies lie in a temporary folder. When that fails, they may be the only ones left, so
// the folder is kept and its path logged.
Error revertOrKeepCopies(const UndoLog& undo, const Error& cause, std::string_view label, fsutil::TempPath& copies,
                         logging::Logger& log);

}  // namespace velqor::updater
