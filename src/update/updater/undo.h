#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "core/fsutil/temporary.h"
#include "core/logging/logger.h"

namespace velqor::updater {

// A path of the game folder as an operation found it.
struct SavedFile {
  std::string Path;
  std::string Copy = {};  // empty when there was no file
};

// What takes one change back.
struct UndoAction {
  enum class Kind {
    Remove,   // removes Path
    Restore,  // copies Source to Path
    Rename,   // gives Source its earlier name Path
  };

  Kind Type;
  std::string Path;
  std::string Source;
};

// The changes of one operation to the game folder. A change is recorded before it is made, since a step can fail after
// it has had its effect; undoing one that never happened does no harm.
class UndoLog {
 public:
  // Puts an operation's own words in front of an action's failure.
  using Wording = Error (*)(const UndoAction& action, const Error& failure);

  // The file is about to be made, replaced or removed.
  void WillChange(const SavedFile& file);

  // The file is about to get a name that is free.
  void WillRename(std::string_view from, std::string_view to);

  // Undoes all changes from the last to the first, also after one has failed, and gives the failures.
  std::vector<Error> Revert(Wording wording = nullptr) const;

 private:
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
