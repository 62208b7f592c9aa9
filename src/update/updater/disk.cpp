#include "update/updater/disk.h"

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "core/fsutil/paths.h"
#include "update/updater/change_claim.h"

namespace velqor::updater {

Result<std::optional<files::Info>> ifExists(Result<files::Info> status) {
  if (status.Is(io::ErrNotExist)) return std::nullopt;
  return TRY(status);
}

bool mayBeFile(std::string_view path) {
  const auto info = files::Stat(path);
  return info ? !info->IsDir() : !info.Is(io::ErrNotExist);
}

Status removeIfExists(std::string_view path) {
  const Status removed = files::Remove(path);
  return removed.Is(io::ErrNotExist) ? Status{} : removed;
}

bool samePath(std::string_view a, std::string_view b) {
  const auto absoluteA = files::Abs(a);
  const auto absoluteB = files::Abs(b);
  if (absoluteA && absoluteB) return text::EqualFold(*absoluteA, *absoluteB);
  return text::EqualFold(path::Clean(a), path::Clean(b));
}

Status checkGameDir(std::string_view gameDir) {
  if (!fsutil::IsDir(gameDir)) return gameFolderAway(gameDir);
  return {};
}

Status validateInstallPaths(std::string_view gameDir, std::string_view patchDir) {
  TRY(checkGameDir(gameDir));
  if (!fsutil::IsWithin(gameDir, patchDir).value_or(false)) {
    return Errorf("patch directory is outside the game directory: {}", patchDir);
  }
  return {};
}

}  // namespace velqor::updater
