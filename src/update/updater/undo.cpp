#include "update/updater/undo.h"

#include <ranges>

#include "core/fsutil/files.h"
#include "core/fsutil/hash.h"
#include "update/updater/disk.h"
#include "update/updater/errors.h"

namespace velqor::updater {
namespace {

bool sameBytes(std::string_view a, std::string_view b) {
  const auto hash = fsutil::HashFile(a);
  return hash && fsutil::HasHash(b, *hash);
}

// A file that is locked or read-only refuses its saved copy just as it refused the change, and is fine as it is.
Status restore(std::string_view path, std::string_view copy) {
  const Status copied = fsutil::CopyFile(path, copy);
  if (copied || sameBytes(path, copy)) return {};

  // The change itself may have brought a read-only file.
  const bool unblocked = copied.Is(io::ErrPermission) && files::SetReadOnly(path, false);
  return unblocked ? fsutil::CopyFile(path, copy) : copied;
}

Status renameBack(std::string_view from, std::string_view to) {
  const Status renamed = files::Rename(from, to);
  return renamed.Is(io::ErrNotExist) ? Status{} : renamed;
}

Status run(const UndoAction& action) {
  switch (action.Type) {
    case UndoAction::Kind::Remove: return removeIfExists(action.Path);
    case UndoAction::Kind::Restore: return restore(action.Path, action.Source);
    case UndoAction::Kind::Rename: return renameBack(action.Source, action.Path);
  }
  std::unreachable();
}

}  // namespace

void UndoLog::WillChange(const SavedFile& file) {
  actions_.push_back({file.Copy.empty() ? UndoAction::Kind::Remove : UndoAction::Kind::Restore, file.Path, file.Copy});
}

void UndoLog::WillRename(std::string_view from, std::string_view to) {
  actions_.push_back({UndoAction::Kind::Rename, std::string(from), std::string(to)});
}

std::vector<Error> UndoLog::Revert(Wording wording) const {
  std::vector<Error> failures;
  for (const UndoAction& action : std::views::reverse(actions_)) {
    const Status undone = run(action);
    if (!undone) failures.push_back(wording ? wording(action, undone.error()) : undone.error());
  }
  return failures;
}

Error afterUndo(const Error& cause, std::string_view label, std::span<const Error> failures) {
  if (failures.empty()) return cause;
  return Errorf("{} ({}: {})", cause, label, Join(failures).Text()).Marked(ErrUndoFailed);
}

Error revertOrKeepCopies(const UndoLog& undo, const Error& cause, std::string_view label, fsutil::TempPath& copies,
                         logging::Logger& log) {
  const std::vector<Error> failures = undo.Revert();
  if (!failures.empty()) log.Error("{}; the saved files are kept in {}", label, copies.Release());
  return afterUndo(cause, label, failures);
}

}  // namespace velqor::updater
