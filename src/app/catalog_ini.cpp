#include "app/catalog_ini.h"

#include <utility>

#include "base/path/path.h"
#include "core/fsutil/files.h"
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

Result<std::string> createINI(const std::string& target, std::string_view text) {
  const Status created = fsutil::AtomicCreateFile(target, text);
  if (created.Is(io::ErrExist)) return ErrInstalledINIExists;
  TRY(created);
  return "";
}

// Windows replaces no file that is read-only, as those copied from a game's disc are.
Result<std::string> replaceINI(const std::string& target, const files::Info& installed, std::string_view text) {
  const std::string copy = target + ".bkp";
  Ignore(files::SetReadOnly(copy, false));
  TRY(fsutil::CopyFile(copy, target), "back up installed INI");

  if (installed.ReadOnly) Ignore(files::SetReadOnly(target, false));
  const Status replaced = fsutil::AtomicWriteFile(target, text);
  if (installed.ReadOnly) Ignore(files::SetReadOnly(target, true));
  TRY(replaced, "replace installed INI");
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

Result<std::string> CatalogINI::Install(bool replace) const {
  const std::string target = TRY(destination(*this));
  const auto installed = files::Lstat(target);
  if (installed.Is(io::ErrNotExist)) return createINI(target, Catalog);
  if (!TRY(installed).IsRegular()) return ErrNotRegular;
  if (!replace) return ErrInstalledINIExists;
  return replaceINI(target, *installed, Catalog);
}

void PendingINI::Deliver(INIResult result) const { *slot_->Write() = std::move(result); }

std::optional<INIResult> PendingINI::Poll() const { return std::exchange(*slot_->Write(), std::nullopt); }

}  // namespace velqor::app
