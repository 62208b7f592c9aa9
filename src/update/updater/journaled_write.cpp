#include "update/updater/journaled_write.h"

#include <functional>

#include "base/path/path.h"
#include "core/fsutil/files.h"
#include "core/fsutil/hash.h"
#include "update/updater/undo.h"

namespace velqor::updater {
namespace {

Status journaled(Journal& journal, const std::function<Status(UndoLog&)>& change) {
  UndoLog undo(&journal);
  Status changed = change(undo);
  if (changed) changed = journal.Finish();
  if (!changed) return afterUndo(changed.error(), "undo failed", undo.Revert());
  return {};
}

}  // namespace

Status CreateJournaled(Journal& journal, const std::string& target, std::string_view text) {
  return journaled(journal, [&](UndoLog& undo) -> Status {
    TRY(undo.MakeFolders(path::Dir(target)));
    TRY(undo.WillCreate(target, fsutil::HashBytes(text)));
    return fsutil::AtomicCreateFile(target, text, undo.TemporaryInfix());
  });
}

// Both files come back from copies that the journal owns. The installed file does not come back from the new
// "<target>.bkp": an undo that is done a second time, after the first has put the earlier copy back there, would take
// that older one.
Result<std::string> ReplaceJournaled(Journal& journal, const std::string& target, const files::Info& installed,
                                     std::string_view text) {
  const std::string copy = target + ".bkp";
  Ignore(files::SetReadOnly(copy, false));
  TRY(journaled(journal, [&](UndoLog& undo) -> Status {
    TRY(undo.WillChange(TRY(journal.Keep(copy), "back up installed INI")));
    TRY(fsutil::CopyFile(copy, target, undo.TemporaryInfix()), "back up installed INI");
    TRY(undo.WillChange(TRY(journal.Keep(target), "back up installed INI")));
    if (installed.ReadOnly) Ignore(files::SetReadOnly(target, false));
    const Status replaced = fsutil::AtomicWriteFile(target, text, undo.TemporaryInfix());
    if (installed.ReadOnly) Ignore(files::SetReadOnly(target, true));
    TRY(replaced, "replace installed INI");
    return {};
  }));
  return copy;
}

}  // namespace velqor::updater
