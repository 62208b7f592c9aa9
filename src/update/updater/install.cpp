#include <algorithm>
#include <map>
#include <set>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "core/fsutil/hash.h"
#include "core/fsutil/paths.h"
#include "core/game/games.h"
#include "core/manifest/ids.h"
#include "core/patches/format.h"
#include "update/updater/backup_store.h"
#include "update/updater/corvana.h"
#include "update/updater/disk.h"
#include "update/updater/extract.h"
#include "update/updater/file_names.h"
#include "update/updater/journal.h"
#include "update/updater/package_download.h"
#include "update/updater/packaged_ini.h"
#include "update/updater/primary.h"
#include "update/updater/requirements.h"
#include "update/updater/service.h"

namespace velqor::updater {
namespace {

using patches::FileRecord;

// A package that has been unpacked and verified outside the game folder.
struct StagedPackage {
  fsutil::TempPath Dir;
  std::vector<FileRecord> Files;  // sorted by path
};

// What an install does beside putting the package's files in place.
struct Plan {
  std::optional<patches::Record> Previous;
  std::string PreviousPrimary;
  std::string Primary;
  bool Enabled = false;
  std::vector<std::string> Obsolete;
  std::vector<std::string> Kept = {};  // of the previous install, changed since
};

// The backup of an install, with what it saved by relative path.
struct PendingBackup {
  StoredBackup Stored;
  std::map<std::string, SavedFile> Saved = {};
};

// Another installed patch that lists the file with those bytes needs it still.
bool listedByAnother(const patches::Index& index, std::string_view patchID, std::string_view relPath,
                     std::string_view sha256) {
  return std::ranges::any_of(index.Patches, [&](const auto& entry) {
    const patches::Record& receipt = entry.second;
    const bool same = text::EqualFold(manifest::CanonicalPatchID(receipt.ID), manifest::CanonicalPatchID(patchID));
    return !same && receiptHasFile(receipt, relPath, sha256);
  });
}

// The same path, however the record spells it.
std::string cleanKey(std::string_view relPath) {
  return text::Lower(fsutil::CleanRelativePath(relPath).value_or(std::string(relPath)));
}

// Makes a whole file or none, and tells whether it did. One that is there already holds the user's settings and stays,
// and so the undo only ever removes a file with the package's bytes.
Result<bool> copyINIIfAbsent(std::string_view destination, const FileRecord& source, std::string_view stagedPath,
                             UndoLog& undo) {
  if (TRY(ifExists(files::Lstat(destination)))) return false;
  TRY(undo.WillCreate(destination, source.SHA256));
  files::File packaged = TRY(files::File::Open(stagedPath));
  auto copy = TRY(fsutil::PendingFile::Create(destination, undo.TemporaryInfix()));
  TRY(io::Copy(packaged, [&](std::string_view piece) { return copy.Write(piece); }));
  const Status published = copy.PublishNew();
  if (published.Is(io::ErrExist)) return false;
  TRY(published);
  return true;
}

void renameRecord(std::span<FileRecord> files, std::string_view from, std::string_view to) {
  const auto file = std::ranges::find(files, from, &FileRecord::Path);
  if (file != files.end() && !text::EqualFold(from, to)) file->Path = to;
}

Error describeUndoFailure(const UndoAction& action, const Error& failure) {
  switch (action.Type) {
    case UndoAction::Kind::Remove: return Errorf("undo new file {}: {}", path::Base(action.Path), failure);
    case UndoAction::Kind::Restore: return Errorf("restore {}: {}", path::Base(action.Path), failure);
    case UndoAction::Kind::Rename: return Errorf("undo rename {}: {}", path::Base(action.Source), failure);
    case UndoAction::Kind::RemoveFolder: return Errorf("undo new folder {}: {}", path::Base(action.Path), failure);
    case UndoAction::Kind::RestoreRecord: return Errorf("restore the record of {}: {}", action.PatchID, failure);
  }
  std::unreachable();
}

// One install, from the downloaded archive on.
class Installation {
 public:
  Installation(const cancel::Context& context, const InstallRequest& request, const config::Paths& paths,
               logging::Logger& log, Journal& journal, std::vector<std::string> warnings)
      : context_(context),
        request_(request),
        paths_(paths),
        log_(log),
        journal_(journal),
        warnings_(std::move(warnings)),
        undo_(&journal) {}

  Result<InstallResult> Run(const std::string& archivePath);

 private:
  Result<StagedPackage> stage(const std::string& archivePath);
  Result<Plan> makePlan(const StagedPackage& package, const patches::Index& index);
  Status checkModuleKind(std::string_view primary) const;
  Status checkPrimary(const StagedPackage& package, const std::string& primary);
  std::string unrecordedModule() const;
  Status dropLeftBehind(const StagedPackage& package, const patches::Index& index, Plan& plan) const;
  Result<std::set<std::string>> replacedBefore(const Plan& plan) const;
  Status planCorvana(const StagedPackage& package, Plan& plan);
  Backup describeBackup(const Plan& plan, const std::string& archivePath);
  Result<PendingBackup> backUp(const StagedPackage& package, const Plan& plan, const std::string& archivePath,
                               const patches::Index& index);
  Status apply(const StagedPackage& package, const Plan& plan, PendingBackup& backup, patches::Index& index);
  Result<std::vector<FileRecord>> installFiles(const StagedPackage& package, const Plan& plan, PendingBackup& backup);
  Result<bool> installFile(const StagedPackage& package, const FileRecord& file, PendingBackup& backup);
  Status saveIndex(patches::Index& index);
  Status removeObsolete(const Plan& plan, const PendingBackup& backup);
  Error revert(StoredBackup& backup, const Error& cause);
  void commit(StoredBackup& backup);

  const cancel::Context& context_;
  const InstallRequest& request_;
  const manifest::Patch& entry_ = request_.Entry;
  const game::Spec& game_ = game::SpecFor(request_.Game);
  const config::Paths& paths_;
  logging::Logger& log_;
  Journal& journal_;
  std::vector<std::string> warnings_;
  UndoLog undo_;
};

Result<InstallResult> Installation::Run(const std::string& archivePath) {
  const StagedPackage package = TRY(stage(archivePath));
  patches::Index index = TRY(patches::LoadIndex(paths_.InstalledIndexFile), "load installed index");
  const Plan plan = TRY(makePlan(package, index));
  PendingBackup backup = TRY(backUp(package, plan, archivePath, index));
  if (const Status applied = apply(package, plan, backup, index); !applied) {
    return revert(backup.Stored, applied.error());
  }
  commit(backup.Stored);
  return InstallResult{entry_.Version, backup.Stored.Record.ID, std::move(warnings_), plan.Kept};
}

// The game may start while we download or unpack, so it is checked again after each.
Result<StagedPackage> Installation::stage(const std::string& archivePath) {
  TRY(checkCancelled(context_));
  TRY(patches::CheckGameStopped(request_.GameRunning));
  zip::Archive archive = TRY(openArchive(archivePath), "open package");
  auto targets = TRY(validateArchive(archive.Entries(), entry_, request_.GameDir, request_.PatchDir));
  std::ranges::sort(targets, {}, &Target::RelPath);

  const std::string prefix = fmt::format("staging-{}-{}-", safeFilename(entry_.ID), journal_.Tag());
  auto dir = TRY(fsutil::TempPath::NewDir(paths_.DownloadsDir, prefix), "create staging directory");
  report(request_.Progress, Stage::Extract, 0, 0, "Extracting package");
  auto files = TRY(extractTargets(context_, archive, targets, dir.Path(), request_.Progress));
  TRY(patches::CheckGameStopped(request_.GameRunning));
  return StagedPackage{std::move(dir), std::move(files)};
}

Result<Plan> Installation::makePlan(const StagedPackage& package, const patches::Index& index) {
  Plan plan;
  plan.Previous = index.Get(entry_.ID);
  if (plan.Previous) plan.PreviousPrimary = plan.Previous->PrimaryFile;
  plan.Primary = choosePrimary(entry_, package.Files, plan.PreviousPrimary);
  plan.Enabled = request_.WasEnabled;
  TRY(checkModuleKind(plan.Primary));
  TRY(checkPrimary(package, plan.Primary));
  if (!plan.Previous) plan.PreviousPrimary = unrecordedModule();
  if (manifest::IsCorvana(entry_.ID)) TRY(planCorvana(package, plan));
  plan.Obsolete = obsoletePrimary(request_.GameDir, plan.PreviousPrimary, package.Files);
  TRY(dropLeftBehind(package, index, plan));
  return plan;
}

// The game's scan passes over a module of the other game, so it would stand in the folder unseen and never loaded.
Status Installation::checkModuleKind(std::string_view primary) const {
  if (!patches::IsPatchPath(primary) || patches::FileStateFor(primary, game_.Modules)) return {};
  const game::Spec& other = game::SpecFor(game_.ID == manifest::DroskGame ? manifest::OrvikGame : manifest::DroskGame);
  return Errorf("The package of {} brings {}, a module for {}, which {} does not load, so nothing was installed.",
                entry_.ID, primary, other.DisplayName, game_.DisplayName)
      .Marked(ErrPackageForOtherGame);
}

// A module that the player put into the patch folder by hand has no record, but the scan found it for this patch, and
// the row showed it: the update replaces it as it would the module of an earlier install. The scan looks only in the
// patch folder, so a path elsewhere is none of its.
std::string Installation::unrecordedModule() const {
  const std::string& module = request_.InstalledModule;
  if (!patches::FileStateFor(module, game_.Modules)) return "";
  const auto path = fsutil::SafeJoin(request_.GameDir, module);
  return path && samePath(path::Dir(*path), request_.PatchDir) ? module : "";
}

// What the previous install brought and this package lacks would go on being loaded or read beside it. Each goes while
// it has the bytes that the previous install wrote; one that was changed since is another patch's now, or the
// player's, and stays. So does one that another installed patch lists with those very bytes, and one that took the
// place of a file of the game's, which removing it would not bring back. INI files stay in any case, for they hold the
// player's settings.
Status Installation::dropLeftBehind(const StagedPackage& package, const patches::Index& index, Plan& plan) const {
  if (!plan.Previous) return {};
  std::set<std::string> settled = TRY(replacedBefore(plan));
  for (const FileRecord& file : package.Files) settled.insert(text::Lower(file.Path));
  for (const std::string& relPath : plan.Obsolete) settled.insert(text::Lower(relPath));

  for (const FileRecord& written : plan.Previous->Files) {
    const std::string relPath = TRY(fsutil::CleanRelativePath(written.Path));
    if (isINI(relPath)) continue;
    for (std::string name : {relPath, patches::OppositePatchPath(relPath)}) {
      if (name.empty() || !settled.insert(text::Lower(name)).second) continue;
      const std::string path = TRY(fsutil::SafeJoin(request_.GameDir, name));
      if (!mayBeFile(path)) continue;
      const std::string now = TRY(fsutil::HashFile(path), "hash {}", name);
      if (!text::EqualFold(now, written.SHA256)) {
        plan.Kept.push_back(std::move(name));
      } else if (!listedByAnother(index, entry_.ID, name, now)) {
        plan.Obsolete.push_back(std::move(name));
      }
    }
  }
  std::ranges::sort(plan.Obsolete);
  return {};
}

// The paths, in lower case, where the previous install replaced a file that stood there, by its backup. Without its
// backup, or with a damaged one, nothing tells which those are, so every path counts.
Result<std::set<std::string>> Installation::replacedBefore(const Plan& plan) const {
  std::set<std::string> replaced;
  const std::optional<Backup> backup = TRY(soundBackup(paths_.BackupsDir, plan.Previous->BackupID));
  for (const FileRecord& written : plan.Previous->Files) {
    const std::string key = cleanKey(written.Path);
    if (backup && !std::ranges::any_of(backup->Files, [&](const BackupFile& saved) {
          return saved.Existed && cleanKey(saved.Path) == key;
        })) {
      continue;
    }
    replaced.insert(key);
    replaced.insert(text::Lower(patches::OppositePatchPath(key)));
  }
  return replaced;
}

Status Installation::checkPrimary(const StagedPackage& package, const std::string& primary) {
  if (!patches::IsPatchPath(primary)) {
    return manifest::IsCorvana(entry_.ID) ? Error("Corvana package is missing its primary module") : Status{};
  }
  const std::string staged = TRY(fsutil::SafeJoin(package.Dir.Path(), primary));
  std::string warning = TRY(checkPrimaryModule(staged, entry_));
  if (!warning.empty()) warnings_.push_back(std::move(warning));
  return {};
}

// For the special module, the file on disk decides what is replaced and whether it is enabled.
Status Installation::planCorvana(const StagedPackage& package, Plan& plan) {
  for (const FileRecord& file : package.Files) {
    if (patches::IsPatchPath(file.Path) && file.Path != plan.Primary) return Error("ambiguous Corvana package modules");
  }
  const std::vector<std::string> names{plan.Primary, patches::OppositePatchPath(plan.Primary)};
  plan.PreviousPrimary = TRY(installedCorvana(request_.GameDir, request_.PatchDir, game_.Modules, names));
  // Where no module stands, nothing is replaced, so a receipt whose module the player removed is no obstacle.
  if (plan.Previous && !plan.PreviousPrimary.empty()) {
    TRY(verifyCorvanaReceipt(request_.GameDir, plan.PreviousPrimary, *plan.Previous));
  }
  if (!plan.PreviousPrimary.empty()) plan.Enabled = patches::IsEnabledPatchPath(plan.PreviousPrimary);
  return {};
}

Backup Installation::describeBackup(const Plan& plan, const std::string& archivePath) {
  return {
      .SchemaVersion = BackupSchemaVersion,
      .ID = newBackupID(entry_.ID),
      .PatchID = entry_.ID,
      .Status = std::string(BackupPending),
      .CreatedAt = calendar::Now(),
      .GameDir = request_.GameDir,
      .ArchivePath = archivePath,
      .ArchiveSHA256 = entry_.SHA256,
      .PreviousVersion = plan.Previous ? plan.Previous->Version : "",
      .PreviousRecord = plan.Previous,
      .PrimaryFile = plan.PreviousPrimary,
      .WasEnabled = plan.Enabled,
  };
}

// INI files are never replaced, so they need no copy. A copy of another patch's file says whose it is, for the rollback
// must not put it back once that patch is gone.
Result<PendingBackup> Installation::backUp(const StagedPackage& package, const Plan& plan,
                                           const std::string& archivePath, const patches::Index& index) {
  const Backup record = describeBackup(plan, archivePath);
  PendingBackup backup{{record, path::Join(paths_.BackupsDir, record.ID)}};
  TRY(journal_.NoteBackup(backup.Stored.Dir));
  for (const std::string& relPath : plan.Obsolete) backup.Saved[relPath];
  for (const FileRecord& file : package.Files) {
    if (!isINI(file.Path)) backup.Saved[file.Path];
  }

  for (auto& [relPath, saved] : backup.Saved) {
    TRY(checkCancelled(context_));
    saved = TRY(backUpFile(backup.Stored, relPath, journal_.TemporaryInfix()));
    noteOwner(backup.Stored.Record.Files.back(), index, entry_.ID);
  }
  TRY(files::MkdirAll(backup.Stored.Dir));
  TRY(markBackup(backup.Stored, BackupPending, journal_.TemporaryInfix()), "write backup metadata");
  return backup;
}

// Saving the index comes last: once it is saved, the install stands.
Status Installation::apply(const StagedPackage& package, const Plan& plan, PendingBackup& backup,
                           patches::Index& index) {
  auto files = TRY(installFiles(package, plan, backup));
  TRY(removeObsolete(plan, backup));

  const bool primaryInstalled = std::ranges::count(files, plan.Primary, &FileRecord::Path) > 0;
  const std::string primary =
      primaryInstalled ? TRY(reconcilePrimary(request_.GameDir, plan.Primary, plan.Enabled, undo_)) : "";
  renameRecord(files, plan.Primary, primary);

  index.Set({
      .ID = entry_.ID,
      .Version = entry_.Version,
      .PrimaryFile = primary,
      .Enabled = plan.Enabled,
      .Files = std::move(files),
      .InstalledAt = calendar::Now(),
      .ArchiveSHA256 = entry_.SHA256,
      .BackupID = backup.Stored.Record.ID,
  });
  return saveIndex(index);
}

Status Installation::saveIndex(patches::Index& index) {
  TRY(undo_.WillChangeRecord(TRY(journal_.Keep(paths_.InstalledIndexFile)), entry_.ID, index.Get(entry_.ID)),
      "save installed patch index");
  TRY(index.Save(paths_.InstalledIndexFile, journal_.TemporaryInfix()), "save installed patch index");
  return journal_.Finish();
}

Result<std::vector<FileRecord>> Installation::installFiles(const StagedPackage& package, const Plan& plan,
                                                           PendingBackup& backup) {
  const int64_t steps = std::ssize(package.Files) + std::ssize(plan.Obsolete) + 1;
  std::vector<FileRecord> installed;
  for (const FileRecord& file : package.Files) {
    TRY(checkCancelled(context_));
    if (TRY(installFile(package, file, backup))) {
      installed.push_back(file);
      report(request_.Progress, Stage::Install, std::ssize(installed), steps, "Installing files");
    } else {
      warnings_.push_back("INI file already exists and was preserved: " + file.Path);
    }
  }
  return installed;
}

// False for an INI file that the game has already.
Result<bool> Installation::installFile(const StagedPackage& package, const FileRecord& file, PendingBackup& backup) {
  const std::string& relPath = file.Path;
  const std::string staged = TRY(fsutil::SafeJoin(package.Dir.Path(), relPath));
  const std::string destination = TRY(fsutil::SafeJoin(request_.GameDir, relPath));
  TRY(undo_.MakeFolders(path::Dir(destination)));

  if (!isINI(relPath)) {
    TRY(undo_.WillChange(backup.Saved.at(relPath)));
    TRY(fsutil::MoveFile(destination, staged, undo_.TemporaryInfix()), "install {}", relPath);
    return true;
  }
  if (!TRY(copyINIIfAbsent(destination, file, staged, undo_), "install {}", relPath)) return false;
  backup.Stored.Record.Files.push_back({.Path = relPath, .Existed = false});
  return true;
}

Status Installation::removeObsolete(const Plan& plan, const PendingBackup& backup) {
  for (const std::string& relPath : plan.Obsolete) {
    TRY(checkCancelled(context_));
    const SavedFile& file = backup.Saved.at(relPath);
    TRY(undo_.WillChange(file));
    TRY(removeIfExists(file.Path), "remove obsolete file {}", relPath);
  }
  return {};
}

// Until every change is undone, the journal decides what becomes of the backup at the next start. Once every file is
// back, the folder is as it was: a backup that cannot be marked yet is no failure of the undo, and its journal stays
// for the next recovery, which marks it.
Error Installation::revert(StoredBackup& backup, const Error& cause) {
  const std::vector<Error> failures = undo_.Revert(describeUndoFailure);
  if (!failures.empty()) return afterUndo(cause, "rollback failed", failures);
  const Status marked = markBackup(backup, BackupRolledBack, journal_.TemporaryInfix());
  if (marked) return cause;
  journal_.KeepForRecovery();
  log_.Warn("mark backup rolled back: {}; the next recovery does", marked.error());
  return Errorf("{} (the files were put back, but the backup could not be marked as rolled back yet: {})", cause,
                marked.error());
}

// The install stands even when this fails. Its journal stays, and the next recovery, which comes before any other
// change, marks the backup, so that it can be rolled back.
void Installation::commit(StoredBackup& backup) {
  if (const Status marked = markBackup(backup, BackupCommitted, journal_.TemporaryInfix()); !marked) {
    journal_.KeepForRecovery();
    warnings_.push_back("Installation succeeded but backup metadata could not be committed yet: " +
                        marked.error().Text());
    log_.Warn("commit backup metadata: {}; the next recovery does", marked.error());
  }
  log_.Info("installed patch {} {} (backup {})", entry_.ID, entry_.Version, backup.Record.ID);
  report(request_.Progress, Stage::Done, 1, 1, "Installation complete");
}

}  // namespace

Result<InstallResult> Service::Install(const cancel::Context& context, const InstallRequest& request) {
  TRY(checkCancelled(context));
  TRY(validateInstallPaths(request.GameDir, request.PatchDir));
  auto warnings =
      TRY(CheckRequirements(request.Manifest.get(), &request.Entry, launcherVersion_, request.LoaderVersion));
  TRY(patches::CheckGameStopped(request.GameRunning));
  Journal journal = TRY(
      Journal::Begin(paths_, *log_, {std::string(InstallOperation), request.Entry.ID, request.GameDir}, request.Claim));
  const std::string archive = TRY(
      download(context, PackageDownload::Of(request.Entry), request.CatalogSource, request.Progress, journal.Tag()));
  return Installation(context, request, paths_, *log_, journal, std::move(warnings)).Run(archive);
}

}  // namespace velqor::updater
