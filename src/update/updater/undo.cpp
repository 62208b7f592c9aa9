#include "update/updater/undo.h"

#include <ranges>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "core/fsutil/hash.h"
#include "core/patches/index_json.h"
#include "update/updater/disk.h"
#include "update/updater/errors.h"
#include "update/updater/journal.h"

namespace velqor::updater {
namespace {

constexpr std::string_view PlainInfix = ".tmp-";

bool sameBytes(std::string_view a, std::string_view b) {
  const auto hash = fsutil::HashFile(a);
  return hash && fsutil::HasHash(b, *hash);
}

// A file that is locked or read-only refuses its saved copy just as it refused the change, and is fine as it is.
Status restore(std::string_view path, std::string_view copy, std::string_view infix) {
  const Status copied = fsutil::CopyFile(path, copy, infix);
  if (copied || sameBytes(path, copy)) return {};

  // The change itself may have brought a read-only file.
  const bool unblocked = copied.Is(io::ErrPermission) && files::SetReadOnly(path, false);
  return unblocked ? fsutil::CopyFile(path, copy, infix) : copied;
}

// A file that has other bytes is not the one that the operation made. One that cannot be read may well be, and so the
// undo fails rather than leave it.
Result<bool> removeMade(const UndoAction& action) {
  if (!TRY(ifExists(files::Lstat(action.Path)))) return false;
  if (!action.SHA256.empty()) {
    const std::string hash = TRY(fsutil::HashFile(action.Path), "cannot tell whether {} is ours", action.Path);
    if (!text::EqualFold(hash, action.SHA256)) return false;
  }
  TRY(removeIfExists(action.Path));
  return true;
}

Result<bool> renameBack(std::string_view from, std::string_view to) {
  const Status renamed = files::Rename(from, to);
  if (renamed.Is(io::ErrNotExist)) return false;
  TRY(renamed);
  return true;
}

// One that the player has filled since stays.
Result<bool> removeEmptyFolder(std::string_view path) {
  const auto entries = files::ReadDir(path);
  if (entries.Is(io::ErrNotExist) || (entries && !entries->empty())) return false;
  TRY(entries);
  TRY(removeIfExists(path));
  return true;
}

// A record as it reads back from the index, which may keep less than the one in memory, such as the time.
std::string recordDigest(const std::optional<patches::Record>& record) {
  if (!record) return fsutil::HashBytes("");
  const auto stored = json::Unmarshal<patches::Record>(json::Marshal(*record));
  return fsutil::HashBytes(stored ? json::Marshal(*stored) : "");
}

// Other game folders of the data folder may have had installs since, and their records stay. So does this patch's own
// when one of them has changed it since; a journal of an earlier version does not say what it wrote.
Result<bool> restoreRecord(const UndoAction& action, std::string_view infix) {
  std::optional<patches::Record> former;
  if (!action.Source.empty()) {
    former = TRY(patches::ParseIndex(TRY(files::ReadAll(action.Source))), "read {}", action.Source).Get(action.PatchID);
  }
  patches::Index index = TRY(patches::LoadIndex(action.Path), "read {}", action.Path);
  const std::optional<patches::Record> current = index.Get(action.PatchID);
  if (current == former) return false;
  if (!action.SHA256.empty() && recordDigest(current) != action.SHA256) return false;
  index.Remove(action.PatchID);
  if (former) index.Set(*std::move(former));
  // An index that had not been there goes again with its last record.
  if (index.Patches.empty() && action.Source.empty()) {
    TRY(removeIfExists(action.Path));
  } else {
    TRY(index.Save(action.Path, infix));
  }
  return true;
}

}  // namespace

Status UndoLog::record(UndoAction action) {
  if (journal_) TRY(journal_->Record(action));
  actions_.push_back(std::move(action));
  return {};
}

Status UndoLog::WillChange(const SavedFile& file) {
  if (file.Copy.empty()) return record({UndoAction::Kind::Remove, file.Path});
  return record({UndoAction::Kind::Restore, file.Path, file.Copy});
}

Status UndoLog::WillCreate(std::string_view path, std::string_view sha256) {
  return record({UndoAction::Kind::Remove, std::string(path), "", std::string(sha256)});
}

Status UndoLog::WillRename(std::string_view from, std::string_view to) {
  return record({UndoAction::Kind::Rename, std::string(from), std::string(to)});
}

Status UndoLog::WillChangeRecord(const SavedFile& index, std::string_view patchID,
                                 const std::optional<patches::Record>& written) {
  return record({UndoAction::Kind::RestoreRecord, index.Path, index.Copy, recordDigest(written), std::string(patchID)});
}

Status UndoLog::MakeFolders(std::string_view dir) {
  for (std::string& folder : TRY(files::MissingFolders(dir))) TRY(record({UndoAction::Kind::RemoveFolder, folder}));
  return files::MkdirAll(dir);
}

std::string_view UndoLog::TemporaryInfix() const {
  return journal_ ? std::string_view(journal_->TemporaryInfix()) : PlainInfix;
}

Result<std::string> UndoLog::Undo(const UndoAction& action, std::string_view temporaryInfix) {
  switch (action.Type) {
    case UndoAction::Kind::Remove: return TRY(removeMade(action)) ? "removed " + action.Path : "";
    case UndoAction::Kind::Restore:
      TRY(restore(action.Path, action.Source, temporaryInfix));
      return "restored " + action.Path;
    case UndoAction::Kind::Rename:
      return TRY(renameBack(action.Source, action.Path)) ? "renamed " + action.Source + " back to " + action.Path : "";
    case UndoAction::Kind::RemoveFolder:
      return TRY(removeEmptyFolder(action.Path)) ? "removed folder " + action.Path : "";
    case UndoAction::Kind::RestoreRecord:
      return TRY(restoreRecord(action, temporaryInfix)) ? "restored the record of " + action.PatchID : "";
  }
  std::unreachable();
}

std::vector<Error> UndoLog::Revert(Wording wording) const {
  if (journal_) {
    if (const Status noted = journal_->Undoing(); !noted) return {noted.error()};
  }
  std::vector<Error> failures;
  for (const UndoAction& action : std::views::reverse(actions_)) {
    const auto undone = Undo(action, TemporaryInfix());
    if (!undone)
      failures.push_back((wording ? wording(action, undone.error()) : undone.error()).Concerning(action.File()));
  }
  if (!journal_) return failures;
  if (!failures.empty()) {
    journal_->KeepAfterFailedUndo();
  } else if (const Status settled = journal_->Settle(); !settled) {
    failures.push_back(settled.error());
  }
  return failures;
}

Error afterUndo(const Error& cause, std::string_view label, std::span<const Error> failures) {
  if (failures.empty()) return cause;
  const Error undone = Join(failures);
  return Errorf("{} ({}: {})", cause, label, undone.Text()).Marked(ErrUndoFailed).Concerning(undone.File());
}

Error revertOrKeepCopies(const UndoLog& undo, const Error& cause, std::string_view label, fsutil::TempPath& copies,
                         logging::Logger& log) {
  const std::vector<Error> failures = undo.Revert();
  if (!failures.empty()) log.Error("{}; the saved files are kept in {}", label, copies.Release());
  return afterUndo(cause, label, failures);
}

}  // namespace velqor::updater
