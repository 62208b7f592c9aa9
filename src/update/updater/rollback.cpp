#include <algorithm>
#include <map>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "core/fsutil/paths.h"
#include "core/manifest/ids.h"
#include "core/patches/format.h"
#include "update/updater/backup_store.h"
#include "update/updater/corvana.h"
#include "update/updater/disk.h"
#include "update/updater/file_names.h"
#include "update/updater/journal.h"
#include "update/updater/journal_lines.h"
#include "update/updater/service.h"

namespace velqor::updater {
namespace {

// A path of the game folder that a rollback puts back as it was.
struct Step {
  std::string RelPath;
  const BackupFile* Former = nullptr;  // null when there was no file
  SavedFile Current = {};
};

// By their paths in lower case.
using StepsByPath = std::map<std::string, Step>;

// The install's files go, unless the backup has what they replaced.
StepsByPath stepsFor(const Backup& backup, const std::optional<patches::Record>& receipt) {
  StepsByPath steps;
  if (receipt) {
    for (const patches::FileRecord& file : receipt->Files) steps[text::Lower(file.Path)] = {file.Path};
  }
  for (const BackupFile& file : backup.Files)
    steps[text::Lower(file.Path)] = {file.Path, file.Existed ? &file : nullptr};
  return steps;
}

// One rollback, from the choice of its backup on.
class Restoration {
 public:
  Restoration(const cancel::Context& context, const RollbackRequest& request, const config::Paths& paths,
              logging::Logger& log, Journal& journal, StoredBackup backup)
      : context_(context),
        request_(request),
        paths_(paths),
        log_(log),
        journal_(journal),
        backup_(std::move(backup)),
        undo_(&journal) {}

  Result<RollbackResult> Run();

 private:
  Result<std::vector<Step>> makePlan(const std::optional<patches::Record>& receipt) const;
  Result<std::string> findCorvana(const StepsByPath& steps, const std::optional<patches::Record>& receipt) const;
  std::string findToggledPrimary(const std::optional<patches::Record>& receipt) const;
  Result<SavedFile> saveCurrent(const std::string& relPath, std::string_view safetyDir) const;
  Status apply(std::span<const Step> steps, patches::Index& index);
  Status restore(const BackupFile& former, const SavedFile& current);
  Status remove(const Step& step);
  void finish();

  const cancel::Context& context_;
  const RollbackRequest& request_;
  const bool corvana_ = manifest::IsCorvana(request_.PatchID);
  const config::Paths& paths_;
  logging::Logger& log_;
  Journal& journal_;
  StoredBackup backup_;
  UndoLog undo_;
};

Result<RollbackResult> Restoration::Run() {
  patches::Index index = TRY(patches::LoadIndex(paths_.InstalledIndexFile), "load installed index");
  std::vector<Step> steps = TRY(makePlan(index.Get(request_.PatchID)));

  const std::string prefix = fmt::format("rollback-safety-{}-{}-", safeFilename(request_.PatchID), journal_.Tag());
  auto safetyDir = TRY(fsutil::TempPath::NewDir(paths_.DownloadsDir, prefix));
  for (Step& step : steps) step.Current = TRY(saveCurrent(step.RelPath, safetyDir.Path()));
  TRY(journal_.NoteBackup(backup_.Dir));

  const Status applied = apply(steps, index);
  if (!applied) return revertOrKeepCopies(undo_, applied.error(), "rollback safety restore failed", safetyDir, log_);
  finish();
  return RollbackResult{backup_.Record.PreviousVersion, backup_.Record.ID};
}

// The module may have been renamed since its install, and must then go under its present name.
Result<std::vector<Step>> Restoration::makePlan(const std::optional<patches::Record>& receipt) const {
  StepsByPath byPath = stepsFor(backup_.Record, receipt);
  const std::string module = corvana_ ? TRY(findCorvana(byPath, receipt)) : findToggledPrimary(receipt);
  if (!module.empty()) byPath.try_emplace(text::Lower(module), Step{module});

  std::vector<Step> steps;
  for (auto& [key, step] : byPath) steps.push_back(std::move(step));
  std::ranges::sort(steps, {}, &Step::RelPath);
  return steps;
}

Result<std::string> Restoration::findCorvana(const StepsByPath& steps,
                                             const std::optional<patches::Record>& receipt) const {
  if (!receipt || !backupMatchesReceipt(backup_.Record, *receipt)) {
    return Error("Corvana backup does not match the installed receipt");
  }
  std::vector<std::string> relPaths;
  for (const auto& [key, step] : steps) relPaths.push_back(step.RelPath);
  std::string installed = TRY(installedCorvana(request_.GameDir, request_.PatchDir, std::move(relPaths)));
  TRY(verifyCorvanaReceipt(request_.GameDir, installed, *receipt));
  return installed;
}

std::string Restoration::findToggledPrimary(const std::optional<patches::Record>& receipt) const {
  const std::string toggled = receipt ? patches::OppositePatchPath(receipt->PrimaryFile) : "";
  const auto path = fsutil::SafeJoin(request_.GameDir, toggled);
  return path && mayBeFile(*path) ? toggled : "";
}

Result<SavedFile> Restoration::saveCurrent(const std::string& relPath, std::string_view safetyDir) const {
  const std::string path = TRY(fsutil::SafeJoin(request_.GameDir, relPath));
  const auto info = TRY(ifExists(files::Stat(path)));
  if (!info) return SavedFile{path};
  if (info->IsDir()) return Errorf("rollback target {} is a directory", relPath);
  const std::string copy = TRY(fsutil::SafeJoin(safetyDir, relPath));
  TRY(fsutil::CopyFile(copy, path));
  return SavedFile{path, copy};
}

// Saving the index comes last: once it is saved, the rollback stands.
Status Restoration::apply(std::span<const Step> steps, patches::Index& index) {
  int64_t done = 0;
  for (const Step& step : steps) {
    TRY(checkCancelled(context_));
    TRY(step.Former ? restore(*step.Former, step.Current) : remove(step));
    report(request_.Progress, Stage::Rollback, ++done, std::ssize(steps), "Restoring previous files");
  }
  if (const auto& previous = backup_.Record.PreviousRecord) {
    index.Set(*previous);
  } else {
    index.Remove(request_.PatchID);
  }
  TRY(undo_.WillChangeRecord(TRY(journal_.Keep(paths_.InstalledIndexFile)), request_.PatchID,
                             index.Get(request_.PatchID)),
      "restore installed index");
  TRY(index.Save(paths_.InstalledIndexFile, journal_.TemporaryInfix()), "restore installed index");
  return journal_.Finish();
}

Status Restoration::restore(const BackupFile& former, const SavedFile& current) {
  const std::string copy = TRY(savedCopyPath(backup_, former.Path));
  TRY(files::Stat(copy), "backup file {} is missing", former.Path);
  if (corvana_ && patches::IsPatchPath(former.Path)) TRY(verifySavedCorvana(backup_.Record, former, copy));
  TRY(undo_.MakeFolders(path::Dir(current.Path)));
  TRY(undo_.WillChange(current));
  TRY(fsutil::CopyFile(current.Path, copy, undo_.TemporaryInfix()), "restore {}", former.Path);
  return {};
}

Status Restoration::remove(const Step& step) {
  TRY(undo_.WillChange(step.Current));
  TRY(removeIfExists(step.Current.Path), "remove {}", step.RelPath);
  return {};
}

// The rollback stands even when this fails. Its journal stays, and the next recovery, which comes before any other
// change, marks the backup, so that the same one is not rolled back again.
void Restoration::finish() {
  const Status marked = markBackup(backup_, BackupRolledBack, journal_.TemporaryInfix());
  if (!marked) {
    journal_.KeepForRecovery();
    log_.Warn("mark backup rolled back: {}; the next recovery does", marked.error());
  }
  log_.Info("rolled back patch {} using backup {}", request_.PatchID, backup_.Record.ID);
  report(request_.Progress, Stage::Done, 1, 1, "Rollback complete");
}

}  // namespace

Result<RollbackResult> Service::Rollback(const cancel::Context& context, const RollbackRequest& request) const {
  TRY(validateInstallPaths(request.GameDir, request.PatchDir));
  TRY(patches::CheckGameStopped(request.GameRunning));
  Journal journal = TRY(
      Journal::Begin(paths_, *log_, {std::string(RollbackOperation), request.PatchID, request.GameDir}, request.Claim));
  StoredBackup backup = TRY(LatestBackup(request.PatchID), "no rollback backup for {}", request.PatchID);
  if (const std::string& dir = backup.Record.GameDir; !dir.empty() && !samePath(dir, request.GameDir)) {
    return Errorf("backup belongs to a different game directory: {}", dir);
  }
  TRY(checkCancelled(context));
  return Restoration(context, request, paths_, *log_, journal, std::move(backup)).Run();
}

Result<StoredBackup> Service::LatestBackup(std::string_view patchID) const {
  return latestBackup(paths_.BackupsDir, patchID);
}

std::set<std::string> Service::BackupIDs() const { return backupIDs(paths_.BackupsDir); }

std::map<std::string, std::string> Service::NewestBackups() const { return newestBackups(paths_.BackupsDir); }

Result<BackupsLook> Service::LookAtBackups() const {
  BackupsLook look;
  auto folder = files::Stamp(paths_.BackupsDir);
  if (!folder.Is(io::ErrNotExist)) look.Folder = TRY(std::move(folder));
  auto journals = files::ReadDirStamps(paths_.JournalDir);
  if (!journals.Is(io::ErrNotExist)) look.Journals = TRY(std::move(journals));
  std::erase_if(look.Journals, [](const files::StampedEntry& entry) {
    return entry.Type != files::Kind::Regular || !entry.Name.ends_with(JournalSuffix);
  });
  return look;
}

}  // namespace velqor::updater
