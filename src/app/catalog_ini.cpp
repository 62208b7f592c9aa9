#include "app/catalog_ini.h"

#include <utility>

#include "base/path/path.h"
#include "core/fsutil/paths.h"
#include "platform/files/files.h"
#include "update/updater/journaled_write.h"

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

Result<std::string> createINI(const std::string& target, std::string_view text, updater::Journal& journal) {
  const Status created = updater::CreateJournaled(journal, target, text);
  if (created.Is(io::ErrExist)) return ErrInstalledINIExists;
  TRY(created);
  return "";
}

// A file that cannot be read is not known to hold the text, and goes the way of any other.
bool holdsText(const std::string& target, std::string_view text) {
  auto file = files::File::Open(target);
  if (!file) return false;
  const auto bytes = io::ReadAll(*file, text.size() + 1);
  return bytes && *bytes == text;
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
  if (holdsText(target, Catalog)) return ErrINIUnchanged;
  if (!replace) return ErrInstalledINIExists;
  return updater::ReplaceJournaled(journal, target, *installed, Catalog);
}

void PendingINI::Deliver(INIResult result) const { *slot_->Write() = std::move(result); }

std::optional<INIResult> PendingINI::Poll() const { return std::exchange(*slot_->Write(), std::nullopt); }

}  // namespace velqor::app
