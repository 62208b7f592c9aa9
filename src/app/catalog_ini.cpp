#include "app/catalog_ini.h"

#include <utility>

#include "base/path/path.h"
#include "core/fsutil/files.h"
#include "core/fsutil/hash.h"
#include "core/fsutil/paths.h"
#include "platform/files/files.h"

namespace velqor::app {
namespace {

constexpr uint64_t MaxInstalledINISize = 1 * io::MiB;

constexpr NamedError ErrNotRegular{"installed INI is not a regular file"};

// The INI's place in the game folder. The nearest folder above it that exists must not be a link that leads elsewhere.
Result<std::string> destination(const CatalogINI& ini) {
  if (ini.GameDir.empty()) return Errorf("game installation is not configured");
  const std::string target = TRY(fsutil::SafeJoin(ini.GameDir, ini.RelPath));
  const std::string realGameDir = TRY(files::ResolveLinks(ini.GameDir));
  const std::string gameDir = path::Clean(ini.GameDir);
  for (std::string dir = path::Dir(target); dir != gameDir; dir = path::Dir(dir)) {
    const auto resolved = files::ResolveLinks(dir);
    if (resolved.Is(io::ErrNotExist)) continue;
    const std::string realDir = TRY(resolved);
    if (!fsutil::IsWithin(realGameDir, realDir).value_or(false)) return fsutil::ErrUnsafePath;
    break;
  }
  return target;
}

// As every change to the game folder, it is recorded first: if the launcher stops halfway, the next start puts the
// file back as it was, and takes away the copy that was on its way.
Status journaled(updater::Journal& journal, const std::function<Status(updater::UndoLog&)>& change) {
  updater::UndoLog undo(&journal);
  Status changed = change(undo);
  if (changed) changed = journal.Finish();
  if (!changed) return updater::afterUndo(changed.error(), "undo failed", undo.Revert());
  return {};
}

Result<std::string> createINI(const std::string& target, std::string_view text, updater::Journal& journal) {
  const Status created = journaled(journal, [&](updater::UndoLog& undo) -> Status {
    TRY(undo.MakeFolders(path::Dir(target)));
    TRY(undo.WillCreate(target, fsutil::HashBytes(text)));
    return fsutil::AtomicCreateFile(target, text, undo.TemporaryInfix());
  });
  if (created.Is(io::ErrExist)) return ErrInstalledINIExists;
  TRY(created);
  return "";
}

// The copy of the installed file replaces an earlier one, which the journal keeps until the change stands. Windows
// replaces no file that is read-only, as those copied from a game's disc are.
Result<std::string> replaceINI(const std::string& target, const files::Info& installed, std::string_view text,
                               updater::Journal& journal) {
  const std::string copy = target + ".bkp";
  Ignore(files::SetReadOnly(copy, false));
  TRY(journaled(journal, [&](updater::UndoLog& undo) -> Status {
    TRY(undo.WillChange(TRY(journal.Keep(copy), "back up installed INI")));
    TRY(fsutil::CopyFile(copy, target, undo.TemporaryInfix()), "back up installed INI");
    TRY(undo.WillChange({target, copy}));
    if (installed.ReadOnly) Ignore(files::SetReadOnly(target, false));
    const Status replaced = fsutil::AtomicWriteFile(target, text, undo.TemporaryInfix());
    if (installed.ReadOnly) Ignore(files::SetReadOnly(target, true));
    TRY(replaced, "replace installed INI");
    return {};
  }));
  return copy;
}

}  // namespace

Result<std::string> CatalogINI::ReadInstalled() const {
  const std::string target = TRY(destination(*this));
  if (!TRY(files::Lstat(target)).IsRegular()) return ErrNotRegular;
  files::File file = TRY(files::File::Open(target));
  std::string bytes = TRY(io::ReadAll(file, MaxInstalledINISize + 1));
  if (bytes.size() > MaxInstalledINISize) return Errorf("installed INI exceeds the preview size limit");
  return bytes;
}

Result<std::string> CatalogINI::Install(bool replace, updater::Journal& journal) const {
  const std::string target = TRY(destination(*this));
  const auto installed = files::Lstat(target);
  if (installed.Is(io::ErrNotExist)) return createINI(target, Catalog, journal);
  if (!TRY(installed).IsRegular()) return ErrNotRegular;
  if (!replace) return ErrInstalledINIExists;
  return replaceINI(target, *installed, Catalog, journal);
}

void PendingINI::Deliver(INIResult result) const { *slot_->Write() = std::move(result); }

std::optional<INIResult> PendingINI::Poll() const { return std::exchange(*slot_->Write(), std::nullopt); }

}  // namespace velqor::app
