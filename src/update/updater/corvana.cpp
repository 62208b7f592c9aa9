#include "update/updater/corvana.h"

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/hash.h"
#include "core/fsutil/paths.h"
#include "core/game/inspect.h"
#include "core/manifest/ids.h"
#include "core/manifest/version.h"
#include "core/patches/format.h"
#include "core/qvp/module.h"
#include "update/updater/disk.h"

namespace velqor::updater {
namespace {

struct InstalledModule {
  std::string RelPath;
  files::Identity ID;
};

// Only the modules of the folder's own game count: its loader loads no others.
Result<std::optional<InstalledModule>> findInstalled(std::string_view gameDir, std::string_view patchDir,
                                                     const patches::Format& kind) {
  const auto modules = game::ListPatchFilesFor(patchDir, kind);
  if (modules.Is(io::ErrNotExist)) return std::nullopt;

  std::optional<InstalledModule> installed;
  for (const std::string& path : TRY(modules)) {
    const auto module = qvp::ReadFile(path);
    if (!module || !manifest::IsCorvana(module->ID)) continue;
    if (installed) return Error("multiple installed Corvana modules; resolve the file conflict first");
    const std::string relPath = path::ToSlash(TRY(path::Rel(gameDir, path)));
    const files::Info info = TRY(files::Lstat(path));
    installed = {relPath, info.ID};
  }
  return installed;
}

Status checkCandidate(std::string_view gameDir, std::string_view patchDir, std::string_view candidate,
                      const std::optional<InstalledModule>& installed) {
  const std::string path = TRY(fsutil::SafeJoin(gameDir, candidate));
  if (!samePath(path::Dir(path), patchDir)) {
    return Errorf("Corvana module outside configured patch directory: {}", candidate);
  }
  const auto existing = TRY(ifExists(files::Lstat(path)));
  if (!existing && installed && text::EqualFold(candidate, installed->RelPath)) {
    return Errorf("ambiguous Corvana path casing: {} and {}", installed->RelPath, candidate);
  }
  if (existing && !(existing->IsRegular() && installed && existing->ID == installed->ID)) {
    return Errorf("refusing to replace unverified Corvana module at {}", candidate);
  }
  return {};
}

}  // namespace

Result<std::string> installedCorvana(std::string_view gameDir, std::string_view patchDir, const patches::Format& kind,
                                     std::vector<std::string> candidates) {
  const auto installed = TRY(findInstalled(gameDir, patchDir, kind));
  if (installed) {
    candidates.push_back(installed->RelPath);
    candidates.push_back(patches::OppositePatchPath(installed->RelPath));
  }
  for (const std::string& candidate : candidates) {
    if (patches::IsPatchPath(candidate)) TRY(checkCandidate(gameDir, patchDir, candidate, installed));
  }
  return installed ? installed->RelPath : "";
}

Status verifyCorvanaReceipt(std::string_view gameDir, std::string_view installed, const patches::Record& receipt) {
  if (installed.empty()) return Error("Corvana receipt has no matching installed module");
  const std::string path = TRY(fsutil::SafeJoin(gameDir, installed));
  const auto module = qvp::ReadFile(path);
  if (!module || module->ID != receipt.ID) return Error("Corvana module identity does not match its receipt");
  if (manifest::Compare(module->Version, receipt.Version).value_or(-1) != 0) {
    return Error("Corvana version does not match its receipt");
  }
  for (const patches::FileRecord& file : receipt.Files) {
    const bool vouchesForModule = patches::SamePatchPath(file.Path, receipt.PrimaryFile) && !file.SHA256.empty();
    if (vouchesForModule && !fsutil::HasHash(path, file.SHA256))
      return Error("Corvana module hash does not match its receipt");
  }
  return {};
}

bool backupMatchesReceipt(const Backup& backup, const patches::Record& receipt) {
  return receipt.BackupID == backup.ID && receipt.ID == backup.PatchID &&
         (!backup.PreviousRecord || manifest::IsCorvana(backup.PreviousRecord->ID));
}

Status verifySavedCorvana(const Backup& backup, const BackupFile& file, std::string_view copyPath) {
  if (!fsutil::HasHash(copyPath, file.SHA256)) return Errorf("Corvana backup module hash mismatch: {}", file.Path);
  const auto module = qvp::ReadFile(copyPath);
  const auto& previous = backup.PreviousRecord;
  if (!module || !manifest::IsCorvana(module->ID) || (previous && module->ID != previous->ID)) {
    return Errorf("Corvana backup module identity mismatch: {}", file.Path);
  }
  return {};
}

}  // namespace velqor::updater
